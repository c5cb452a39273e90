#include "XlsxBookWriter.h"

#include "ScratchFile.h"
#include "XlsxSheetReader.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void setColumns(lxw_worksheet* sheet, qsizetype count)
{
    // The question wide, the answers narrower, as the editor's list shows them.
    worksheet_set_column(sheet, 0, 0, 40, nullptr);
    if (count > 1)
        worksheet_set_column(sheet, 1, lxw_col_t(count - 1), 16, nullptr);
}

// The rows as a reader finds them: blank rows are none, and a row ends at
// its last text.
bool holdsEvery(const QByteArray& book, const QList<QStringList>& rows)
{
    QList<QStringList> expected;
    for (QStringList row : rows) {
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        if (!row.isEmpty())
            expected << row;
    }
    QList<QStringList> found;
    const QString problem = XlsxSheetReader::read(book, [&](CsvTable::Record&& record) {
        QStringList cells = std::move(record.cells);
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        found << cells;
    });
    if (!problem.isEmpty() || found.size() != expected.size())
        return false;
    for (qsizetype r = 0; r < found.size(); ++r) {
        if (found[r].size() != expected[r].size())
            return false;
        // Office's own escapes (_xHHHH_) in a text read back as the
        // character they name; such a text is held to its place alone.
        for (qsizetype c = 0; c < found[r].size(); ++c) {
            if (!expected[r][c].contains(u"_x"_s) && found[r][c] != expected[r][c])
                return false;
        }
    }
    return true;
}

} // namespace

XlsxBookWriter::Result XlsxBookWriter::write(const QString& sheetName, const QList<QStringList>& rows)
{
    Result result;
    for (int r = 0; r < rows.size(); ++r) {
        for (const QString& cell : rows[r]) {
            if (cell.size() > CellLimit) {
                result.tooLong << r + 1;
                break;
            }
        }
    }
    if (!result.tooLong.isEmpty())
        return result;

    // The library writes to a file of its own, which is given no name, so
    // a killed export leaves nothing behind; the caller replaces the target
    // in one step.
    ScratchFile scratch;
    if (!scratch.isOpen())
        return {{}, {}, scratch.problem()};
    const QByteArray path = scratch.path();
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book)
        return {{}, {}, u"Excel ﾌﾞｯｸを作れません"_s};
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.toUtf8().constData());
    qsizetype widest = 0;
    for (int r = 0; r < rows.size(); ++r) {
        widest = std::max(widest, rows[r].size());
        for (int c = 0; c < rows[r].size(); ++c) {
            if (!rows[r][c].isEmpty())
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
        }
    }
    setColumns(sheet, widest);
    if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR)
        return {{}, {}, QString::fromUtf8(lxw_strerror(error))};
    QString problem;
    result.bytes = scratch.readAll(problem);
    if (!problem.isEmpty())
        return {{}, {}, problem};
    // The library does not check its own writes of the sheet: a full disk or
    // a file-size limit would leave it cut short. The book is read back and
    // compared, so what is reported saved holds every row.
    if (!holdsEvery(result.bytes, rows))
        return {{}, {}, u"一時ﾌｧｲﾙを書ききれませんでした (ﾃﾞｨｽｸの空きやﾌｧｲﾙｻｲｽﾞの上限を確かめて下さい)"_s};
    return result;
}
