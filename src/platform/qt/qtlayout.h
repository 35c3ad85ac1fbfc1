#pragma once
// Qt layouts for a dialog's controls, found from where its template puts them: rows that lie
// below one another stack, controls side by side sit in a row, a label before or above a field
// becomes its buddy, and the buttons go into the platform's button box.

class QDialog;
class CDialog;

namespace vmqt {

// Lays the dialog's control widgets out; true when the dialog holds a list or a text that
// wraps, and so may be resized.
bool LayOutDialog(QDialog& window, CDialog& dialog);

}  // namespace vmqt
