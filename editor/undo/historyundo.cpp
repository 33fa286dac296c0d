#include "historyundo.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace kdr {

namespace {

constexpr int kMergeId = 1;

class tHistoryStep final : public QUndoCommand {
public:
    tHistoryStep(tHistoryUndo& owner, const QString& name, const tKdr& before, const tKdr& after,
                 int mergeKey)
        : QUndoCommand(name), m_owner(owner), m_before(before), m_after(after), m_mergeKey(mergeKey) {}

    void undo() override { m_owner.Restore(m_before, m_owner.Stack()->index() - 1); }
    void redo() override {
        // The change is in the history already when the step is pushed.
        if (m_pushed) {
            m_pushed = false;
            return;
        }
        m_owner.Restore(m_after, m_owner.Stack()->index() + 1);
    }
    int id() const override { return m_mergeKey >= 0 ? kMergeId : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* step = static_cast<const tHistoryStep*>(other);
        if (step->m_mergeKey != m_mergeKey) return false;
        m_after = step->m_after;
        return true;
    }

private:
    tHistoryUndo& m_owner;
    tKdr m_before;
    tKdr m_after;
    int m_mergeKey;
    bool m_pushed = true;
};

} // namespace

bool SameContent(const tKdr& a, const tKdr& b) {
    return a.Records() == b.Records() && a.Header().bytes == b.Header().bytes &&
           a.RangeStart() == b.RangeStart() && a.RangeStop() == b.RangeStop() && a.LastK() == b.LastK();
}

tHistoryUndo::tHistoryUndo(tKdr& history, QObject* parent)
    : QObject(parent), m_history(history), m_stack(new QUndoStack(this)) {}

tHistoryUndo::~tHistoryUndo() = default;

bool tHistoryUndo::Run(const QString& name, const std::function<bool()>& change, int mergeKey) {
    const tKdr before = m_history;
    const bool result = change();
    Push(name, before, mergeKey);
    return result;
}

void tHistoryUndo::Push(const QString& name, const tKdr& before, int mergeKey) {
    if (SameContent(before, m_history)) return;
    m_stack->push(new tHistoryStep(*this, name, before, m_history, mergeKey));
}

void tHistoryUndo::MarkSaved() {
    m_stack->setClean();
}

void tHistoryUndo::Reset() {
    m_stack->clear();
}

void tHistoryUndo::Restore(const tKdr& state, int targetIndex) {
    // The file the history is saved to stays the one in use now (a Save As may lie between).
    const std::string fileName = m_history.FileName();
    const bool readOnly = m_history.IsReadOnly();
    m_history = state;
    m_history.SetFileName(fileName);
    m_history.SetReadOnly(readOnly);
    if (targetIndex == m_stack->cleanIndex())
        m_history.MarkSaved();
    else
        m_history.MarkModified();
    emit historyRestored();
}

} // namespace kdr
