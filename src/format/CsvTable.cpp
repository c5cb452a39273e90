#include "CsvTable.h"

#include "QuizDocument.h"
#include "UnitSearch.h"
#include "Utf8Builder.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The first of the separator and the line ends from i on, or n: eight
// units at a time, as most of a table is plain text.
qsizetype endOfRun(QStringView text, qsizetype i, char16_t separator)
{
    const qsizetype end = UnitSearch::findAny(text, i, std::array<char16_t, 3>{separator, u'\r', u'\n'});
    return end < 0 ? text.size() : end;
}

// Appends the cell, quoted when it holds the separator, a quote or a line
// break; the cell is looked at once.
void appendCell(Utf8Builder& out, const QString& cell, QChar separator)
{
    const bool plain =
        UnitSearch::findAny(cell, 0, std::array<char16_t, 4>{separator.unicode(), u'"', u'\r', u'\n'}) < 0;
    if (plain) {
        out.append(cell);
        return;
    }
    out.append(u"\"");
    const QStringView text(cell);
    qsizetype from = 0;
    for (qsizetype quote = text.indexOf(u'"'); quote >= 0; quote = text.indexOf(u'"', from)) {
        out.append(text.sliced(from, quote + 1 - from));
        out.append(u"\"");
        from = quote + 1;
    }
    out.append(text.sliced(from));
    out.append(u"\"");
}

// Reads one table; the state of the cell and the row being read.
class TableParser
{
public:
    TableParser(const QString& text, QChar separator, const std::function<bool(CsvTable::Record&&)>& sink)
        : m_text(text), m_separator(separator), m_sink(sink)
    {}

    int run();

private:
    // A question, ten answers and one more to tell that a row has too many.
    static constexpr qsizetype kept = 1 + QuizDocument::ChoiceCapacity + 1;

    void append(QChar c);
    // The plain characters from i on, up to the first that ends them, at once:
    // the index of the last one taken.
    qsizetype appendRun(qsizetype i, bool inQuotes);
    void endCell();
    bool endRecord();
    // The closing quote at i: whether the cell really ends there.
    bool endsQuotedCell(qsizetype i) const;

    const QString& m_text;
    const QChar m_separator;
    const std::function<bool(CsvTable::Record&&)>& m_sink;
    CsvTable::Record m_record{1, {}, false};
    QString m_cell;
    qsizetype m_cellCount = 0;
    bool m_blank = true;
    int m_row = 1;
};

void TableParser::append(QChar c)
{
    if (m_cellCount < kept)
        m_cell.append(c);
    else
        m_record.overflow = true;
}

qsizetype TableParser::appendRun(qsizetype i, bool inQuotes)
{
    // A row past its cells keeps none of them: taken one by one.
    if (m_cellCount >= kept) {
        append(m_text[i]);
        return i;
    }
    const qsizetype n = m_text.size();
    qsizetype end = n;
    if (inQuotes) {
        end = m_text.indexOf(u'"', i + 1);
        if (end < 0)
            end = n;
    } else {
        end = endOfRun(m_text, i + 1, m_separator.unicode());
    }
    // Most cells are one run: made at their size, not grown.
    const QStringView run = QStringView(m_text).sliced(i, end - i);
    if (m_cell.isEmpty())
        m_cell = run.toString();
    else
        m_cell.append(run);
    return end - 1;
}

void TableParser::endCell()
{
    if (!m_cell.isEmpty())
        m_blank = false;
    if (m_cellCount < kept) {
        if (m_record.cells.isEmpty())
            m_record.cells.reserve(kept);
        m_record.cells.append(std::move(m_cell));
    } else if (!m_cell.isEmpty()) {
        m_record.overflow = true;
    }
    m_cell = QString();
    ++m_cellCount;
}

bool TableParser::endRecord()
{
    endCell();
    const bool go = m_blank || m_sink(std::move(m_record));
    m_record = {++m_row, {}, false};
    m_cellCount = 0;
    m_blank = true;
    return go;
}

bool TableParser::endsQuotedCell(qsizetype i) const
{
    return i + 1 >= m_text.size() || m_text[i + 1] == m_separator || isLineEnd(m_text[i + 1]);
}

int TableParser::run()
{
    const qsizetype n = m_text.size();
    bool inQuotes = false;
    // The cell is taken as written, its quotes included.
    bool literal = false;
    qsizetype cellStart = 0;
    int quoteRow = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = m_text[i];
        if (inQuotes) {
            if (c != u'"') {
                i = appendRun(i, true);
            } else if (i + 1 < n && m_text[i + 1] == u'"') {
                append(u'"');
                ++i;
            } else if (endsQuotedCell(i)) {
                inQuotes = false;
            } else {
                // Text after the closing quote: no quoted cell after all.
                inQuotes = false;
                literal = true;
                m_cell.clear();
                i = cellStart - 1;
            }
            continue;
        }
        if (c == u'"' && m_cell.isEmpty() && !literal) {
            inQuotes = true;
            cellStart = i;
            quoteRow = m_row;
        } else if (c == m_separator) {
            endCell();
            literal = false;
        } else if (isLineEnd(c)) {
            if (c == u'\r' && i + 1 < n && m_text[i + 1] == u'\n')
                ++i;
            literal = false;
            if (!endRecord())
                return 0;
        } else {
            i = appendRun(i, false);
        }
    }
    if (inQuotes)
        return quoteRow;
    if (!m_cell.isEmpty() || m_cellCount > 0)
        endRecord();
    return 0;
}

} // namespace

int CsvTable::parse(const QString& text, QChar separator, const std::function<bool(Record&&)>& sink)
{
    return TableParser(text, separator, sink).run();
}

QByteArray CsvTable::write(const QList<QStringList>& rows, QChar separator, QByteArrayView prefix)
{
    qsizetype size = 0;
    for (const QStringList& row : rows) {
        for (const QString& cell : row)
            size += cell.size() + 1;
        size += 2;
    }
    Utf8Builder out(prefix, size + size / 16);
    const QString separatorText(separator);
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                out.append(separatorText);
            appendCell(out, row[i], separator);
        }
        out.append(u"\r\n");
    }
    return out.take();
}
