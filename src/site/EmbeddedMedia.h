#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

class QuizDocument;

// A copy of a quiz whose texts show their own files from data: addresses,
// for the one-file quiz, which must carry everything it shows. Every
// address that names one of the files is replaced where it is written; the
// rest of each text stays as it was.
class EmbeddedMedia
{
public:
    // files: each file's path in the quiz's folder ('/' between folders)
    // and its bytes.
    static std::unique_ptr<QuizDocument> into(const QuizDocument& document,
                                              const QList<std::pair<QString, QByteArray>>& files);
    // data:<type>;base64,<bytes>, the type known by the file's name.
    static QString dataAddress(const QString& path, const QByteArray& bytes);
};
