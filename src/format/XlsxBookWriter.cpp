#include "XlsxBookWriter.h"

#include <QFile>
#include <QTemporaryDir>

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

    // The library writes to a file of its own; the caller replaces the
    // target in one step.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {{}, {}, folder.errorString()};
    const QByteArray path = QFile::encodeName(folder.filePath(u"book.xlsx"_s));
    const QByteArray tmp = QFile::encodeName(folder.path());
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
    QFile written(QFile::decodeName(path));
    if (!written.open(QIODevice::ReadOnly))
        return {{}, {}, written.errorString()};
    result.bytes = written.readAll();
    return result;
}
