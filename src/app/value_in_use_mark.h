#pragma once

#include <optional>

class QLineEdit;
class QString;

namespace surfaces {

// Marks an edit box whose text is not the value in use (a text that gives
// the fallback density, or a beta text that is ignored): a red frame and the
// tool tip "using <value>", which assistive tools read as the box's
// description. nullopt clears the mark once the text gives the value again.
void MarkValueInUse(QLineEdit* box, const std::optional<QString>& valueInUse);

} // namespace surfaces
