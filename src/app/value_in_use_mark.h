#pragma once

#include <optional>

class QLineEdit;
class QString;

namespace surfaces {

// Marks an edit box whose text is not the value in use (a text that gives
// the fallback density, or a beta text that is ignored): a red frame and the
// tool tip "using <value>", which assistive tools read as the box's
// description. nullopt clears the mark once the text gives the value again.
// A box that explains itself (SetExplanation) keeps its explanation in the
// tool tip, after the mark's line when marked.
void MarkValueInUse(QLineEdit* box, const std::optional<QString>& valueInUse);

// The tool tip a box shows while its text is the value in use.
void SetExplanation(QLineEdit* box, const QString& explanation);

// The tool tip of box for the mark ("using <value>", or empty for none).
QString MarkedToolTip(const QLineEdit* box, const QString& mark);

} // namespace surfaces
