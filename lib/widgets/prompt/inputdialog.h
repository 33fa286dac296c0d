#pragma once

#include "prompt.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QSpinBox;

namespace kdr {

// A value question: the prompt's header over an editor of the question's kind, OK and Cancel.
class tInputDialog final : public QDialog {
public:
    explicit tInputDialog(const tInputQuestion& question, QWidget* parent = nullptr);

    // Not accepted until OK was pressed.
    tInputAnswer Answer() const;
    // The editor of the question's kind; the other two are null.
    QLineEdit* TextEditor() const { return m_text; }
    QSpinBox* NumberEditor() const { return m_number; }
    QDateEdit* DateEditor() const { return m_date; }

private:
    QLineEdit* m_text = nullptr;
    QSpinBox* m_number = nullptr;
    QDateEdit* m_date = nullptr;
};

} // namespace kdr
