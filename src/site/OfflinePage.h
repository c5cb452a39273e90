#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "PageTemplate.h"
#include "PlayerOptions.h"

class QuizDocument;

// offline.html: the whole quiz on one page without frames or other files,
// its questions, settings and timer images inside, in UTF-8 with a byte
// order mark. It plays from the disk, a server, a mail or inside another
// page, where the site's frames cannot reach each other.
class OfflinePage
{
public:
    // images: each timer image's name and bytes, put in as data: addresses
    // wherever the settings name them.
    // hostScript: a script that runs before the quiz, for the page that
    // embeds it (a learning platform's runtime client); none for offline.html.
    // title: the quiz's name, the page's title; "クイズ" without one.
    static QByteArray bytes(const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                            const QStringList& hostScript = {}, const QString& title = {},
                            const PlayerOptions& player = {});
    // The same bytes handed to sink as they are made, about chunk bytes at
    // a time: a package deflates one while the next is made.
    static void bytesInChunks(qsizetype chunk, const std::function<void(const QByteArray&)>& sink,
                              const QuizDocument& document, const QList<std::pair<QString, QByteArray>>& images,
                              const QStringList& hostScript, const QString& title, const PlayerOptions& player);

private:
    static void write(const PageTemplate::LineSink& sink, const QuizDocument& document,
                      const QList<std::pair<QString, QByteArray>>& images, const QStringList& hostScript,
                      const QString& title, const PlayerOptions& player);
};
