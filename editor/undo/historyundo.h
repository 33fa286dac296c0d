#pragma once

// Every change of the drawings, the range or the header made in the editor becomes one step of a
// QUndoStack holding the history before and after it. The history is small enough to copy, and a
// whole copy cannot miss a side effect of the model's operations (capacity drops, date fix-ups).

#include "kdru.h"

#include <QObject>
#include <QString>
#include <functional>

class QUndoStack;

namespace kdr {

class tHistoryUndo final : public QObject {
    Q_OBJECT

public:
    explicit tHistoryUndo(tKdr& history, QObject* parent = nullptr);
    ~tHistoryUndo() override;

    QUndoStack* Stack() const { return m_stack; }

    // Runs the change; when it changed the history it becomes a step under the name. Steps with
    // the same merge key (>= 0) in a row become one, so "+" pressed five times is undone at once.
    bool Run(const QString& name, const std::function<bool()>& change, int mergeKey = -1);
    // A change done already, from the state before it.
    void Push(const QString& name, const tKdr& before, int mergeKey = -1);

    // The history was saved: undoing back to here clears the "*".
    void MarkSaved();
    // Another history: no steps.
    void Reset();

    // Called by the steps.
    void Restore(const tKdr& state, int targetIndex);

signals:
    // After an undo or a redo: the grid and the texts follow.
    void historyRestored();

private:
    tKdr& m_history;
    QUndoStack* m_stack;
};

// Whether two states differ in what a step restores: drawings, header and range.
bool SameContent(const tKdr& a, const tKdr& b);

} // namespace kdr
