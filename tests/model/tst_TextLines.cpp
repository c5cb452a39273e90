#include "TextLines.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// CR LF, a lone CR and a lone LF each end a line, one unit at a time; a
// text that ends in a break has no empty line after it.
QStringList linesOf(const QString& text)
{
    QStringList lines;
    QString line;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            line += c;
            open = true;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lines << std::exchange(line, {});
        open = false;
    }
    if (open)
        lines << line;
    return lines;
}

} // namespace

class TestTextLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitsAtEachKindOfBreak_data();
    void splitsAtEachKindOfBreak();
};

void TestTextLines::splitsAtEachKindOfBreak_data()
{
    QTest::addColumn<QString>("breaks");
    for (const QString& breaks : {u"\n"_s, u"\r"_s, u"\r\n"_s, u"\r\r\n"_s, u"\n\r"_s, u"\r\n\n"_s, u"\n\n"_s})
        QTest::newRow(qPrintable(QString(breaks).replace(u'\r', u"CR"_s).replace(u'\n', u"LF"_s))) << breaks;
}

// The breaks at every place of a line longer than the eight units the
// search looks at together, and alone, first and last.
void TestTextLines::splitsAtEachKindOfBreak()
{
    QFETCH(QString, breaks);
    const QString text = u"問題文の一行目と二行目とその次の行"_s;
    QStringList texts{QString(), breaks, breaks + breaks, u"a"_s + breaks, breaks + u"a"_s};
    for (qsizetype at = 0; at <= text.size(); ++at) {
        texts << text.first(at) + breaks + text.sliced(at);
        texts << text.first(at) + breaks + text.sliced(at) + breaks;
    }
    for (const QString& t : texts) {
        const TextLines lines(t);
        QCOMPARE(lines.toList(), linesOf(t));
        QCOMPARE(lines.size(), linesOf(t).size());
    }
}

QTEST_APPLESS_MAIN(TestTextLines)
#include "tst_TextLines.moc"
