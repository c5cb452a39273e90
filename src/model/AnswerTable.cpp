/*
 * Owns the table's memory: calloc zeroes it, and free must match that call.
 */
#include "AnswerTable.h"

#include <cstdlib>
#include <new>

AnswerTable::AnswerTable(std::size_t size) : m_entries(static_cast<quint32*>(std::calloc(size, sizeof(quint32))))
{
    if (!m_entries)
        throw std::bad_alloc();
}

AnswerTable::~AnswerTable()
{
    std::free(m_entries);
}
