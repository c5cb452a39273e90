#pragma once

#include <QStringList>

// The four script comment lines that close data.js and stand in the pages,
// naming the program that made the quiz and how to reach its author.
class CreditComment
{
public:
    static QStringList lines();
};
