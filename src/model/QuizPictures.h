#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QuizDocument;

// The pictures an author adds to a quiz: each under images/ by its own
// name, or, when that path holds another file, the next free one
// ("map-2.png"), kept with the quiz until its site is written.
class QuizPictures
{
public:
    static inline const QString Folder = QStringLiteral("images/");

    using Taken = std::function<bool(const QString& path)>;

    // A name any system's folder can hold: no separator, nothing Windows
    // refuses, not "." or "..".
    static bool isPortableName(const QString& name);
    // wanted, or the first of wanted-2, wanted-3… that is not taken.
    static QString freePath(const QString& wanted, const Taken& taken);
    // Whether the path holds a file other than bytes: one added before, or
    // one in the folder of the data.js being edited.
    static bool occupied(const QuizDocument& document, const QString& path, const QByteArray& bytes);
    // Adds the picture; its path in the quiz's folder.
    static QString add(QuizDocument& document, const QString& fileName, const QByteArray& bytes);
    // The address a quiz's text gives a file of its folder: as it reads,
    // encoded only where an address cannot hold a character.
    static QString address(const QString& path);
    // The tag that shows it, as the author types one; the question list
    // escapes its quotes when the quiz is stored.
    static QString imageTag(const QString& path);
};
