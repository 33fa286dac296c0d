#include "historyundo.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

namespace kdr {

namespace {

constexpr int kMergeId = 1;

// What a change did to the record bytes: the stretch between the ends it left alone, before and after.
// A range delete keeps just the drawings it removed, and undoing it is one insert.
struct tRecordsChange {
    std::size_t at = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};

tRecordsChange Difference(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    const std::size_t head = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(shorter), after.begin())
            .first -
        before.begin());
    const auto tailLimit = static_cast<std::ptrdiff_t>(shorter - head);
    const std::size_t tail = static_cast<std::size_t>(
        std::mismatch(before.rbegin(), before.rbegin() + tailLimit, after.rbegin()).first - before.rbegin());
    const auto stretch = [&](const std::vector<std::uint8_t>& bytes) {
        return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(head),
                                         bytes.end() - static_cast<std::ptrdiff_t>(tail));
    };
    return {head, stretch(before), stretch(after)};
}

class tHistoryStep final : public QUndoCommand {
public:
    tHistoryStep(tHistoryUndo& owner, const QString& name, const tKdr& before, const tKdr& after,
                 int mergeKey)
        : QUndoCommand(name), m_owner(owner), m_change(Difference(before.Records(), after.Records())),
          m_before(before.Frame()), m_after(after.Frame()), m_mergeKey(mergeKey) {}

    void undo() override {
        m_owner.Restore(m_change.at, m_change.after.size(), m_change.before, m_before,
                        m_owner.Stack()->index() - 1);
    }
    void redo() override {
        // The change is in the history already when the step is pushed.
        if (m_pushed) {
            m_pushed = false;
            return;
        }
        m_owner.Restore(m_change.at, m_change.before.size(), m_change.after, m_after,
                        m_owner.Stack()->index() + 1);
    }
    int id() const override { return m_mergeKey >= 0 ? kMergeId : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* step = static_cast<const tHistoryStep*>(other);
        if (step->m_mergeKey != m_mergeKey) return false;
        // The history holds the result of both steps: walk it back through both for the records before.
        const tKdr& now = m_owner.History();
        tKdr earlier = now;
        earlier.ReplaceRecordBytes(step->m_change.at, step->m_change.after.size(), step->m_change.before);
        earlier.ReplaceRecordBytes(m_change.at, m_change.after.size(), m_change.before);
        m_change = Difference(earlier.Records(), now.Records());
        m_after = step->m_after;
        return true;
    }

private:
    tHistoryUndo& m_owner;
    tRecordsChange m_change;
    tKdrFrame m_before;
    tKdrFrame m_after;
    int m_mergeKey;
    bool m_pushed = true;
};

} // namespace

bool SameContent(const tKdr& a, const tKdr& b) {
    return a.Records() == b.Records() && a.Frame() == b.Frame();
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

void tHistoryUndo::Restore(std::size_t at, std::size_t removed, const std::vector<std::uint8_t>& bytes,
                           const tKdrFrame& frame, int targetIndex) {
    m_history.ReplaceRecordBytes(at, removed, bytes);
    m_history.SetFrame(frame);
    // The history compares itself with its saved copy: only a state that disagrees with the stack
    // needs telling, and telling it "saved" copies every drawing.
    const bool saved = targetIndex == m_stack->cleanIndex();
    if (saved && m_history.IsModified())
        m_history.MarkSaved();
    else if (!saved && !m_history.IsModified())
        m_history.MarkModified();
    emit historyRestored();
}

} // namespace kdr
