#pragma once

class QLineEdit;

namespace surfaces {

// Makes every text that the program writes into box show from its first
// character, with the cursor at 0: a narrow read-out then shows "0.5099..."
// rather than the last digits of "0.509999990463257". The user's own edits
// (typing, pasting, undo) leave the cursor where the edit put it.
void ShowProgramTextsFromStart(QLineEdit* box);

} // namespace surfaces
