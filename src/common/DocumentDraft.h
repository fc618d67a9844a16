#pragma once
// The lines of a document being entered, kept on this computer until the
// save writes them in one go. A document's draft (SaleDraft,
// GoodsOutDraft) adds its header, its line check and its figures; the
// lines it holds have passed that check, or come from a stored document.

#include <QVector>

namespace Kandira {

template <class LineType>
class LinesDraft {
public:
    using Line = LineType;

    const QVector<Line> &lines() const { return m_lines; }
    int count() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }

    void insertLine(const Line &line) { m_lines.append(line); }
    void replaceLine(int row, const Line &line) { m_lines[row] = line; }
    void removeLine(int row) { m_lines.remove(row); }
    void clear() { m_lines.clear(); }

protected:
    QVector<Line> m_lines;
};

} // namespace Kandira
