#pragma once

#include "FileWriteResult.h"
#include "Prompt.h"

#include <QList>

// What a run of the site writer did with each file, in the order it took
// them, and what the author is to be told about it.
class SiteWriteReport
{
public:
    void add(const FileWriteResult& result) { m_files.append(result); }
    void add(const QList<FileWriteResult>& results) { m_files.append(results); }
    // Files first reported written that could not be put in place after all.
    void amend(const QList<FileWriteResult>& failures);

    const QList<FileWriteResult>& files() const { return m_files; }
    QList<FileWriteResult> failures() const;
    bool succeeded() const { return failures().isEmpty(); }

    // "保存が終了しました。…", for a run in which nothing failed.
    static Prompt closingPrompt();
    // One message that lists every file that failed, with its reason.
    Prompt failurePrompt() const;

private:
    QList<FileWriteResult> m_files;
};
