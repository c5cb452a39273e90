#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A page or script the program writes, as it stands in src/site/pages and in
// the program's resources: UTF-8 lines with LF ends, a few named places to
// fill. `@name@` inside a line takes a value; a line that holds only
// `//@name@` takes a run of lines (none, one or many). Values are put in as
// they are and never read again, so a question that happens to contain
// `@msg@` stays as typed. Line ends and the code page are the writer's.
class PageTemplate
{
public:
    using Values = QHash<QString, QString>;
    using Blocks = QHash<QString, QStringList>;

    // The template of that file in the resources; its parse is kept, so a
    // page costs one read a run.
    static const PageTemplate& named(const QString& fileName);
    // A template from its text, for tests and for templates made elsewhere.
    static PageTemplate fromText(const QString& text);

    // The filled lines. The credit comment and the program's title are
    // always at hand as the block `credit` and the value `title`.
    QStringList lines(const Values& values = {}, const Blocks& blocks = {}) const;

    using LineSink = std::function<void(const QString& line)>;
    // Makes a block's lines, handing each to the sink.
    using BlockWriter = std::function<void(const LineSink& sink)>;
    using BlockWriters = QHash<QString, BlockWriter>;
    // The same lines handed to the sink one by one as they are made, a block
    // in `writers` made by its writer: a long run of lines is never held
    // whole, and each is written out while it is fresh in the cache.
    void write(const LineSink& sink, const Values& values = {}, const Blocks& blocks = {},
               const BlockWriters& writers = {}) const;
    // The names the template asks for, values and blocks alike.
    QStringList placeholders() const;

private:
    struct Piece
    {
        QString text;
        bool placeholder = false;
    };
    struct Line
    {
        QList<Piece> pieces;
        QString block; // the block's name when the line is `//@name@`
    };
    static QList<Piece> piecesOf(const QString& text);

    QList<Line> m_lines;
};
