#pragma once

#include "FileWriteResult.h"
#include "ImportedQuestion.h"

#include <QList>
#include <QStringList>

// Puts the files a bank brought (its pictures) into the quiz's folder, at
// the paths its questions name. A file already there with the same bytes
// is left alone, so reading a bank twice asks nothing.
class BankFileSaver
{
public:
    // The files that would replace others of different content.
    static QStringList replaced(const QList<BankFile>& files, const QString& folder);
    // Saves every file, making its folders; the first failure, naming the
    // file. Inside a save batch the files go in place with the rest.
    static FileWriteResult save(const QList<BankFile>& files, const QString& folder);
};
