/*
 * Builds the model file in memory and writes it out. Start stores a 48-byte header and one empty
 * place per element; Append or Place then serializes a record at the end of the last chunk and
 * notes where it landed, so records may arrive in any order. Finish lists header and records in
 * file order as pieces pointing into the chunks, and these go to the disk unjoined or are copied
 * into one byte list. The first error sticks in the builder until the next Start, so a caller may
 * check Finish alone. No lock is taken: one thread at a time may use a builder.
 */
#include "Src/ModelExport/ModelFile.hpp"

#include "IO/WholeFile.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace Ombravo {

namespace {

constexpr char kMagic[8] = {'R', 'U', 'R', 'U', 'V', 'A', 'V', 'I'};
// The format number tells a reader whether each record ends with one transparency byte per
// triangle, so it must agree with the flag handed to AppendElementRecord.
constexpr Int32 kFormatOpaque = 3;
constexpr Int32 kFormatWithTransparency = 4;
constexpr std::size_t kFloatsPerTriangle = 9;
constexpr std::size_t kInt32Max = static_cast<std::size_t>(std::numeric_limits<Int32>::max());

// Room for `count` more bytes at the end of the buffer, written through the pointer answered.
std::uint8_t* GrowBy(std::vector<std::uint8_t>& buffer, std::size_t count)
{
    // The pointer holds only until the buffer grows again, so callers fill the bytes before they
    // append anything else.
    const std::size_t at = buffer.size();
    buffer.resize(at + count);
    return buffer.data() + at;
}

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void StoreUInt32(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
    out[2] = static_cast<std::uint8_t>(value >> 16);
    out[3] = static_cast<std::uint8_t>(value >> 24);
}

void AppendUInt32(std::vector<std::uint8_t>& buffer, std::uint32_t value)
{
    StoreUInt32(GrowBy(buffer, 4), value);
}

void AppendInt32(std::vector<std::uint8_t>& buffer, Int32 value)
{
    AppendUInt32(buffer, static_cast<std::uint32_t>(value));
}

void AppendFloat32(std::vector<std::uint8_t>& buffer, float value)
{
    AppendUInt32(buffer, std::bit_cast<std::uint32_t>(value));
}

void AppendFloat64(std::vector<std::uint8_t>& buffer, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // Low half first, which together with StoreUInt32 gives eight little-endian bytes; 1.0 ends in
    // F0 3F.
    AppendUInt32(buffer, static_cast<std::uint32_t>(bits));
    AppendUInt32(buffer, static_cast<std::uint32_t>(bits >> 32));
}

// 8 bytes of magic, 4 of format, four doubles (32) and the 4-byte element count. A field added in
// Start must be counted here too.
constexpr std::size_t kHeaderBytes = 48;
constexpr std::size_t kGuidTextBytes = 36;
// Records go into chunks of about this size; a record larger than that gets a chunk of its own.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// The identifier's text is plain ASCII, so its bytes are the text's in character code 99.
void AppendGuidText(std::vector<std::uint8_t>& buffer, const API_Guid& guid)
{
    const GS::String text = APIGuid2GSGuid(guid).ToString();
    AppendInt32(buffer, static_cast<Int32>(text.GetLength()));
    buffer.insert(buffer.end(), text.ToCStr(), text.ToCStr() + text.GetLength());
}

// Appends one record: identifier, five texts, triangle count, floats and, if asked for, the
// transparency bytes. On an error the bytes already appended stay in the buffer; the builder's
// sticky error keeps them from reaching a file.
GSErrCode AppendElementRecord(std::vector<std::uint8_t>& buffer, const API_Guid& guid, const ModelElementRecord& record,
                              bool transparency, ModelFileSummary& summary)
{
    AppendGuidText(buffer, guid);
    if (!WriteModelString(buffer, record.layerName) ||
        !WriteModelString(buffer, record.ifcClassName) || !WriteModelString(buffer, record.elementId) ||
        !WriteModelString(buffer, record.zoneName) || !WriteModelString(buffer, record.storeyName))
        return APIERR_GENERAL;

    // Only whole triangles: a stray float would shift every field after it.
    const std::vector<float>& floats = record.triangles.floats;
    // The division drops a remainder: 20 floats count as 2 triangles and the last 2 floats are not
    // written.
    const std::size_t triangles = floats.size() / kFloatsPerTriangle;
    if (triangles > kInt32Max)
        return APIERR_GENERAL;
    AppendInt32(buffer, static_cast<Int32>(triangles));
    if constexpr (std::endian::native == std::endian::little) {
        // The file's floats are the memory's: copy them in one go.
        const auto* first = reinterpret_cast<const std::uint8_t*>(floats.data());
        buffer.insert(buffer.end(), first, first + triangles * kFloatsPerTriangle * sizeof(float));
    } else {
        for (std::size_t i = 0; i < triangles * kFloatsPerTriangle; ++i)
            AppendFloat32(buffer, floats[i]);
    }

    if (transparency) {
        // Exactly one byte per triangle written, whatever the byte list holds.
        const std::vector<std::uint8_t>& bytes = record.triangles.transparency;
        // For 3 triangles, a list of 2 bytes is padded with one zero and a list of 5 is cut to its
        // first 3. Only bytes really taken from the list are counted as transparent.
        const auto given = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), triangles));
        buffer.insert(buffer.end(), bytes.begin(), given);
        buffer.insert(buffer.end(), triangles - static_cast<std::size_t>(given - bytes.begin()), std::uint8_t{0});
        summary.transparentTriangles += std::count_if(bytes.begin(), given, [](std::uint8_t value) { return value > 0; });
    }
    summary.triangles += static_cast<Int64>(triangles);
    return NoError;
}

}  // namespace

// Turns radians into degrees and shifts them by 270, so 0 gives 270 and a quarter turn gives 0.
// fmod keeps the sign of its input, so the result lies from 0 up to 360 for angles of -270 degrees
// or more.
double ModelFileNorth(double northRadians)
{
    return std::fmod(northRadians * 180.0 / 3.141592653589793 + 270.0, 360.0);
}

// An upper limit for what AppendElementRecord writes, so that a chunk with this much room never
// reallocates midway. With empty texts and 2 transparent triangles it is 4 + 36 + 5 * 4 + 4 + 2 *
// 37 = 138. It must grow with every field added to the record.
std::size_t ModelElementRecordBound(const ModelElementRecord& record, bool transparency)
{
    // A UTF-16 unit never takes more than three bytes in UTF-8.
    const auto textBound = [](const GS::UniString& text) { return 4 + 3 * static_cast<std::size_t>(text.GetLength()); };
    const std::size_t triangles = record.triangles.floats.size() / kFloatsPerTriangle;
    return 4 + kGuidTextBytes + textBound(record.layerName) + textBound(record.ifcClassName) + textBound(record.elementId) +
           textBound(record.zoneName) + textBound(record.storeyName) + 4 +
           triangles * (kFloatsPerTriangle * sizeof(float) + (transparency ? 1 : 0));
}

// Writes a 4-byte length and then the UTF-8 bytes, without a terminator; the text ends at its
// first zero unit. "Wall" takes 8 bytes. False means the length does not fit the field, and then
// nothing was appended.
bool WriteModelString(std::vector<std::uint8_t>& buffer, const GS::UniString& text)
{
    // Plain ASCII (the usual layer, class and story names) is its own UTF-8: copied unit by
    // unit, without a converted copy.
    const char16_t* units = text.ToUStr();
    const std::size_t unitCount = text.GetLength();
    std::size_t ascii = 0;
    while (ascii < unitCount && units[ascii] != 0 && units[ascii] < 0x80)
        ++ascii;
    // The scan stopped at the end or at a zero unit, so all before it is ASCII. The end is tested
    // first, so that no unit past it is read.
    if ((ascii == unitCount || units[ascii] == 0) && ascii <= kInt32Max) {
        std::uint8_t* out = GrowBy(buffer, 4 + ascii);
        StoreUInt32(out, static_cast<std::uint32_t>(ascii));
        for (std::size_t i = 0; i < ascii; ++i)
            out[4 + i] = static_cast<std::uint8_t>(units[i]);
        return true;
    }
    const std::string converted = text.ToCStr(CC_UTF8);
    // find answers npos, the largest value, when there is no zero byte; the minimum then is the
    // whole length.
    const std::size_t length = std::min(converted.find('\0'), converted.size());
    if (length > kInt32Max)
        return false;
    AppendInt32(buffer, static_cast<Int32>(length));
    buffer.insert(buffer.end(), converted.begin(), converted.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}

GSErrCode ModelFileBuilder::Start(bool transparency, const std::optional<ModelPlace>& place, std::size_t elementCount)
{
    // Everything from an earlier run goes first, so one builder can serve several files.
    chunks_.buffers.clear();
    chunks_.pieces.clear();
    records_.clear();
    nextAppended_ = 0;
    built_ = ModelFileSummary{};
    transparency_ = transparency;
    if (elementCount > kInt32Max)
        return error_ = APIERR_GENERAL;
    try {
        // A size of 0 marks an element not yet placed; Place and Finish both rely on it.
        records_.resize(elementCount);
        std::vector<std::uint8_t>& buffer = ChunkWithRoom(kHeaderBytes);
        // The header is kept as a place like the records', so Finish can put it in front as the
        // first piece. The offset is taken before anything is appended.
        header_ = RecordPlace{chunks_.buffers.size() - 1, buffer.size(), kHeaderBytes};
        buffer.insert(buffer.end(), std::begin(kMagic), std::end(kMagic));
        AppendInt32(buffer, transparency ? kFormatWithTransparency : kFormatOpaque);

        // An unreadable place is a zeroed place record, so its north still goes through the
        // conversion and comes out as 270.
        const ModelPlace written = place.value_or(ModelPlace{});
        AppendFloat64(buffer, written.latitude);
        AppendFloat64(buffer, written.longitude);
        AppendFloat64(buffer, ModelFileNorth(written.north));
        AppendFloat64(buffer, written.altitude);

        AppendInt32(buffer, static_cast<Int32>(elementCount));
    } catch (const std::bad_alloc&) {
        return error_ = APIERR_MEMFULL;
    } catch (const std::length_error&) {
        return error_ = APIERR_MEMFULL;
    }
    built_.elements = static_cast<Int64>(elementCount);
    return error_ = NoError;
}

std::vector<std::uint8_t>& ModelFileBuilder::ChunkWithRoom(std::size_t bytes)
{
    std::vector<std::vector<std::uint8_t>>& buffers = chunks_.buffers;
    // Only the last chunk is considered; room left in earlier ones stays unused. Reserving up
    // front keeps the bytes where they are while records are added.
    if (buffers.empty() || buffers.back().capacity() - buffers.back().size() < bytes) {
        buffers.emplace_back();
        buffers.back().reserve(std::max(bytes, kChunkBytes));
    }
    return buffers.back();
}

GSErrCode ModelFileBuilder::Append(const API_Guid& guid, const ModelElementRecord& record)
{
    if (error_ != NoError)
        return error_;
    const GSErrCode placed = Place(nextAppended_, guid, record);
    ++nextAppended_;
    return placed;
}

GSErrCode ModelFileBuilder::Place(std::size_t position, const API_Guid& guid, const ModelElementRecord& record)
{
    if (error_ != NoError)
        return error_;
    // A position past the announced count or one filled before is an error. A written record is
    // never empty, since it starts with its identifier, so its size cannot be mistaken for a free
    // place.
    if (position >= records_.size() || records_[position].size != 0)
        return error_ = APIERR_GENERAL;
    try {
        std::vector<std::uint8_t>& buffer = ChunkWithRoom(ModelElementRecordBound(record, transparency_));
        const std::size_t offset = buffer.size();
        error_ = AppendElementRecord(buffer, guid, record, transparency_, built_);
        records_[position] = RecordPlace{chunks_.buffers.size() - 1, offset, buffer.size() - offset};
    } catch (const std::bad_alloc&) {
        error_ = APIERR_MEMFULL;
    } catch (const std::length_error&) {
        error_ = APIERR_MEMFULL;
    }
    return error_;
}

GSErrCode ModelFileBuilder::Finish(ModelFileChunks& chunks, ModelFileSummary* summary)
{
    chunks.buffers.clear();
    chunks.pieces.clear();
    const bool allPlaced =
        std::all_of(records_.begin(), records_.end(), [](const RecordPlace& record) { return record.size != 0; });
    if (error_ == NoError && !allPlaced)
        error_ = APIERR_GENERAL;
    if (error_ == NoError) {
        // Records that lie one after the other in file order make one piece.
        try {
            std::vector<IO::FilePiece>& pieces = chunks_.pieces;
            pieces.reserve(records_.size() + 1);
            // Records placed in order give one piece per chunk. If record 1 was placed before
            // record 0 in the same chunk, neither starts where the piece before it ends, and
            // header, record 0 and record 1 become three pieces.
            const auto add = [&](const RecordPlace& record) {
                const std::uint8_t* first = chunks_.buffers[record.buffer].data() + record.offset;
                if (!pieces.empty() && static_cast<const std::uint8_t*>(pieces.back().data) + pieces.back().size == first)
                    pieces.back().size += record.size;
                else
                    pieces.push_back(IO::FilePiece{first, record.size});
            };
            add(header_);
            for (const RecordPlace& record : records_)
                add(record);
        } catch (const std::bad_alloc&) {
            error_ = APIERR_MEMFULL;
        }
    }
    records_.clear();
    records_.shrink_to_fit();
    if (error_ != NoError) {
        ModelFileChunks().buffers.swap(chunks_.buffers);
        chunks_.pieces.clear();
        return error_;
    }
    built_.bytes = 0;
    for (const IO::FilePiece& piece : chunks_.pieces)
        built_.bytes += static_cast<Int64>(piece.size);
    // Moving the lists hands over their memory without relocating the bytes, so the pieces'
    // pointers stay valid for as long as the receiver keeps the buffers.
    chunks = std::move(chunks_);
    chunks_ = ModelFileChunks{};
    if (summary != nullptr)
        *summary = built_;
    error_ = APIERR_GENERAL;  // until started again
    return NoError;
}

GSErrCode ModelFileBuilder::Finish(std::vector<std::uint8_t>& bytes, ModelFileSummary* summary)
{
    bytes.clear();
    ModelFileChunks chunks;
    if (const GSErrCode err = Finish(chunks, summary); err != NoError)
        return err;
    try {
        // One piece in one buffer means the buffer already is the file in order, so it is taken
        // over without a copy. Otherwise the pieces are joined in file order.
        if (chunks.pieces.size() == 1 && chunks.buffers.size() == 1) {
            bytes = std::move(chunks.buffers.front());
        } else {
            for (const IO::FilePiece& piece : chunks.pieces) {
                const auto* first = static_cast<const std::uint8_t*>(piece.data);
                bytes.insert(bytes.end(), first, first + piece.size);
            }
        }
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return APIERR_MEMFULL;
    }
    return NoError;
}

GSErrCode BuildModelFile(const ModelFile& model, std::vector<std::uint8_t>& bytes, ModelFileSummary* summary)
{
    ModelFileBuilder builder;
    // The answers of Start and Append are left unread because Finish reports the first error.
    builder.Start(model.transparency, model.place, model.elements.size());
    for (const auto& [guid, record] : model.elements)
        builder.Append(guid, record);
    return builder.Finish(bytes, summary);
}

namespace {

GSErrCode WriteModelFilePieces(const GS::UniString& path, std::span<const IO::FilePiece> pieces)
{
    std::string fileName;
    try {
        fileName = path.ToCStr(CC_Default);
    } catch (const std::bad_alloc&) {
        return kModelFileWriteError;
    }
    // A zero byte would end the name early and write some other file.
    if (fileName.empty() || fileName.find('\0') != std::string::npos)
        return kModelFileWriteError;
    return IO::WriteWholeFile(fileName, pieces) == NoError ? NoError : kModelFileWriteError;
}

}  // namespace

GSErrCode WriteModelFileBytes(const GS::UniString& path, const std::vector<std::uint8_t>& bytes)
{
    const IO::FilePiece whole{bytes.data(), bytes.size()};
    return WriteModelFilePieces(path, std::span<const IO::FilePiece>(&whole, 1));
}

GSErrCode WriteModelFileBytes(const GS::UniString& path, const ModelFileChunks& chunks)
{
    // The pieces point into the chunks' buffers, which must stay unchanged until the write is
    // over.
    return WriteModelFilePieces(path, chunks.pieces);
}

}  // namespace Ombravo
