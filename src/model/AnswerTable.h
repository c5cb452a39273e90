#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstddef>

// Entries of 32 bits, all 0 at first, read and set from any thread without a
// lock. The memory comes zeroed from the system and is never cleared by hand,
// so a table covering every character of the plane touches only the pages
// of the entries a run uses: a few for a Japanese text, not 64 pages each
// time a program starts.
class AnswerTable
{
public:
    explicit AnswerTable(std::size_t size);
    ~AnswerTable();
    AnswerTable(const AnswerTable&) = delete;
    AnswerTable& operator=(const AnswerTable&) = delete;

    quint32 load(std::size_t index) const { return loadFrom(m_entries, index); }
    void store(std::size_t index, quint32 value) const
    {
        std::atomic_ref<quint32>(m_entries[index]).store(value, std::memory_order_relaxed);
    }

    // Reads entries as load() does, from a copy of the table's place: a loop
    // that writes bytes, which may stand for any memory, keeps the copy in a
    // register instead of reading the table's place again for every entry.
    class Reader
    {
    public:
        quint32 load(std::size_t index) const { return loadFrom(m_entries, index); }

    private:
        friend class AnswerTable;
        explicit Reader(quint32* entries) : m_entries(entries) {}
        quint32* m_entries;
    };
    Reader reader() const { return Reader(m_entries); }

private:
    static quint32 loadFrom(quint32* entries, std::size_t index)
    {
        return std::atomic_ref<quint32>(entries[index]).load(std::memory_order_relaxed);
    }

    quint32* m_entries;
};
