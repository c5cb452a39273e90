#include "PartDevice.h"

#include "BriefWait.h"
#include "XlsxSheetReader.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

namespace {

// The helpers every part being read has, together: a sheet and its shared
// strings are read at once, and helpers that look for work take cores.
std::atomic<int> helpersInUse{0};

} // namespace

PartDevice::PartDevice(const ZipArchive::Member& member) : m_stream(member), m_size(member.size)
{
    open(QIODevice::ReadOnly);
    // A part of one piece, by the directory, is unpacked as it is read:
    // starting a thread would cost more than the piece. A part longer
    // than the directory says is still found too large.
    if (m_size > quint64(pieceSize))
        m_unpacker = std::thread([this] { unpack(); });
}

PartDevice::~PartDevice()
{
    {
        const std::lock_guard guard(m_lock);
        m_stop = true;
        ++m_cuts;
    }
    m_changed.notify_all();
    m_stretchesChanged.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
    helpersInUse -= m_helpersTaken;
    if (m_unpacker.joinable())
        m_unpacker.join();
}

bool PartDevice::broken() const
{
    const std::lock_guard guard(m_lock);
    return m_broken;
}

bool PartDevice::tooLarge() const
{
    const std::lock_guard guard(m_lock);
    return m_tooLarge;
}

void PartDevice::readStretches(const QByteArray& element, StretchReader reader)
{
    // A part of a few stretches is read faster than helpers start.
    if (!m_unpacker.joinable() || m_size < quint64(3 * stretchLength))
        return;
    // Helpers take the cores that the reading, the unpacking and the helpers
    // of a part read beside this one leave.
    static const int cores = int(std::thread::hardware_concurrency());
    int helpers = 0;
    for (int inUse = helpersInUse.load();;) {
        helpers = std::clamp(cores - 3 - inUse, 0, mostHelpers);
        if (helpers == 0 || helpersInUse.compare_exchange_weak(inUse, inUse + helpers))
            break;
    }
    if (helpers == 0)
        return;
    m_helpersTaken = helpers;
    {
        const std::lock_guard guard(m_lock);
        m_marker = '<' + element;
        m_stretchReader = std::move(reader);
        // The unpacker runs as far ahead as the helpers need to be busy.
        m_piecesAhead = size_t(3 * (helpers + 1) * stretchLength / pieceSize);
        m_cutFrom = stretchLength;
    }
    m_changed.notify_all();
    try {
        for (int h = 0; h < helpers; ++h)
            m_helpers.emplace_back([this] { readStretchesOnHelper(); });
    } catch (const std::system_error&) {
        // Without a helper, or with fewer, the stretches left are read in
        // order: the reader takes one no helper has begun.
    }
}

void PartDevice::endStretches()
{
    {
        const std::lock_guard guard(m_lock);
        m_marker.clear();
        m_building.reset();
        for (const std::shared_ptr<Stretch>& stretch : m_stretches) {
            if (stretch->state == Stretch::State::Waiting)
                stretch->state = Stretch::State::Taken;
        }
        m_stretches.clear();
        m_firstStretch.store(std::numeric_limits<qint64>::max(), std::memory_order_relaxed);
        m_helpersStop = true;
        ++m_cuts;
    }
    m_stretchesChanged.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
    m_helpers.clear();
    helpersInUse -= std::exchange(m_helpersTaken, 0);
}

std::optional<PartDevice::ReadStretch> PartDevice::takeStretch(qint64 place)
{
    if (place < m_firstStretch.load(std::memory_order_relaxed))
        return std::nullopt;
    std::unique_lock guard(m_lock);
    // Stretches the reading went past are let go of; a helper that began
    // one finishes it for nothing.
    while (!m_stretches.empty() && m_stretches.front()->start < place) {
        if (m_stretches.front()->state == Stretch::State::Waiting)
            m_stretches.front()->state = Stretch::State::Taken;
        m_stretches.pop_front();
    }
    if (m_stretches.empty() || m_stretches.front()->start != place) {
        noteFirstStretch();
        return std::nullopt;
    }
    const std::shared_ptr<Stretch> stretch = m_stretches.front();
    m_stretches.pop_front();
    noteFirstStretch();
    if (stretch->state == Stretch::State::Waiting) {
        stretch->state = Stretch::State::Taken;
        return std::nullopt;
    }
    const auto read = [&stretch] { return stretch->state == Stretch::State::Read; };
    if (!read()) {
        guard.unlock();
        BriefWait::until(read);
        guard.lock();
        m_changed.wait(guard, read);
    }
    if (!stretch->result.has_value())
        return std::nullopt;
    return ReadStretch{std::move(stretch->result), stretch->end - stretch->start};
}

qint64 PartDevice::readData(char* data, qint64 maxSize)
{
    return take(data, maxSize);
}

qint64 PartDevice::skipData(qint64 maxSize)
{
    qint64 skipped = 0;
    while (skipped < maxSize) {
        const qint64 n = take(nullptr, maxSize - skipped);
        if (n <= 0)
            break;
        skipped += n;
    }
    return skipped;
}

qint64 PartDevice::take(char* data, qint64 maxSize)
{
    if (!m_unpacker.joinable()) {
        while (!hasPieceOrEnded())
            unpackPiece();
    }
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [this] { return !m_pieces.empty() || m_ended; });
    if (m_pieces.empty())
        return m_broken || m_tooLarge ? -1 : 0;
    QByteArray& piece = m_pieces.front();
    const qint64 n = std::min<qint64>(maxSize, piece.size() - m_taken);
    if (data)
        std::memcpy(data, piece.constData() + m_taken, size_t(n));
    m_taken += n;
    if (m_taken == piece.size()) {
        m_pieces.pop_front();
        m_taken = 0;
        m_changed.notify_all();
    }
    return n;
}

void PartDevice::unpack()
{
    for (;;) {
        {
            std::unique_lock guard(m_lock);
            m_changed.wait(guard, [this] { return m_pieces.size() < m_piecesAhead || m_stop; });
            if (m_stop)
                return;
        }
        if (!unpackPiece())
            return;
    }
}

bool PartDevice::unpackPiece()
{
    QByteArray piece(pieceSize, Qt::Uninitialized);
    const qint64 n = m_stream.read(piece.data(), piece.size());
    bool cutOne = false;
    {
        const std::lock_guard guard(m_lock);
        if (n < 0)
            m_broken = true;
        else if ((m_read += quint64(n)) > m_size || m_read > quint64(XlsxSheetReader::PartLimit) ||
                 !tagsComeOften(piece.constData(), n))
            m_tooLarge = true;
        if (n > 0 && !m_broken && !m_tooLarge) {
            piece.truncate(qsizetype(n));
            m_pieces.push_back(piece);
            cutOne = cut(piece, qint64(m_read) - n);
        }
        if (n <= 0 || m_broken || m_tooLarge) {
            // The stretch being cut holds the part's end: it is read in order.
            m_ended = true;
            m_building.reset();
        }
        if (cutOne || m_ended)
            ++m_cuts;
    }
    m_changed.notify_all();
    if (cutOne || m_ended)
        m_stretchesChanged.notify_all();
    return !m_ended;
}

bool PartDevice::hasPieceOrEnded() const
{
    const std::lock_guard guard(m_lock);
    return !m_pieces.empty() || m_ended;
}

// False once more than longestRun bytes came without a '<'. A piece is
// far shorter than that, so only a run that goes on from the pieces
// before can grow too long: a piece is looked at for its first tag and
// its last, not for every tag between.
bool PartDevice::tagsComeOften(const char* data, qint64 size)
{
    static_assert(pieceSize <= longestRun);
    const char* const first = static_cast<const char*>(std::memchr(data, '<', size_t(size)));
    if (!first) {
        m_sinceTag += size;
        return m_sinceTag <= longestRun;
    }
    if (m_sinceTag + (first - data) > longestRun)
        return false;
    const char* last = data + size - 1;
    while (*last != '<')
        --last;
    m_sinceTag = data + size - (last + 1);
    return true;
}

bool PartDevice::cut(const QByteArray& piece, qint64 place)
{
    static_assert(stretchLength > pieceSize, "a piece holds one cut at most");
    if (m_marker.isEmpty())
        return false;
    if (m_building)
        m_building->pieces.push_back(piece);
    qsizetype at = qsizetype(std::max<qint64>(0, m_cutFrom - place));
    // A start tag of the element: its name followed by what ends a name. A
    // tag cut by the piece's end is left for a later piece.
    for (; at < piece.size(); at += m_marker.size()) {
        at = piece.indexOf(m_marker, at);
        if (at < 0 || at + m_marker.size() >= piece.size())
            return false;
        const char next = piece[at + m_marker.size()];
        if (next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\n' || next == '\r')
            break;
    }
    if (at >= piece.size())
        return false;
    const qint64 start = place + at;
    const bool cutOne = m_building != nullptr;
    if (m_building) {
        m_building->end = start;
        m_stretches.push_back(std::move(m_building));
        noteFirstStretch();
    }
    m_building = std::make_shared<Stretch>();
    m_building->start = start;
    m_building->pieces.push_back(piece);
    m_building->offset = at;
    m_cutFrom = start + stretchLength;
    return cutOne;
}

void PartDevice::readStretchesOnHelper()
{
    for (;;) {
        const std::shared_ptr<Stretch> stretch = stretchForHelper();
        if (!stretch)
            return;
        // The stretch's pieces no longer change once it is cut.
        QByteArray bytes(stretch->end - stretch->start, Qt::Uninitialized);
        qint64 offset = stretch->offset;
        char* out = bytes.data();
        for (const QByteArray& piece : stretch->pieces) {
            const qint64 n = std::min<qint64>(piece.size() - offset, bytes.constEnd() - out);
            std::memcpy(out, piece.constData() + offset, size_t(n));
            out += n;
            offset = 0;
        }
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        std::any result = m_stretchReader(device);
        {
            const std::lock_guard guard(m_lock);
            stretch->result = std::move(result);
            stretch->state = Stretch::State::Read;
            stretch->pieces.clear();
        }
        m_changed.notify_all();
    }
}

std::shared_ptr<PartDevice::Stretch> PartDevice::stretchForHelper()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        if (m_helpersStop || m_stop)
            return nullptr;
        if (const std::shared_ptr<Stretch> stretch = nextWaiting()) {
            stretch->state = Stretch::State::Reading;
            return stretch;
        }
        if (m_ended)
            return nullptr;
        const int cuts = m_cuts;
        const auto changed = [&] { return m_cuts != cuts; };
        guard.unlock();
        const bool came = BriefWait::until(changed);
        guard.lock();
        if (!came)
            m_stretchesChanged.wait(guard, [&] { return changed() || m_helpersStop || m_stop; });
    }
}

std::shared_ptr<PartDevice::Stretch> PartDevice::nextWaiting() const
{
    for (const std::shared_ptr<Stretch>& stretch : m_stretches) {
        if (stretch->state == Stretch::State::Waiting)
            return stretch;
    }
    return nullptr;
}

void PartDevice::noteFirstStretch()
{
    m_firstStretch.store(m_stretches.empty() ? std::numeric_limits<qint64>::max() : m_stretches.front()->start,
                         std::memory_order_relaxed);
}
