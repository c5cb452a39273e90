#pragma once

#include "WorksheetOptions.h"

#include <QByteArray>
#include <QString>

class QuizDocument;

// The worksheet as an A4 PDF, written with Qt's own PDF writer: the
// Japanese font embedded, the pictures of the questions (found in the
// quiz's folder) printed, each page numbered. Needs a QGuiApplication.
class WorksheetPdf
{
public:
    static QByteArray bytes(const QuizDocument& document, const WorksheetOptions& options, const QString& folder);
};
