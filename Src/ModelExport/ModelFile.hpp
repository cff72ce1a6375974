#pragma once

// The model file that "ExportModel" hands to the study application: the triangulated 3D model,
// element by element, with each element's identity and the project's place on the globe.
//
// Layout (little-endian, no padding):
//   "RURUVAVI", int32 format (3, or 4 with one transparency byte per triangle),
//   float64 latitude, longitude, north in degrees, altitude, int32 element count,
//   then per element in ascending GUID order: six strings (GUID text, layer, IFC class,
//   element ID, zone name, storey name), int32 triangle count T, T x 9 float32 corners,
//   and in format 4 T transparency bytes.
// A string is an int32 byte count and that many bytes of the text in character code 99.
//
// Nothing here calls the host: the export gathers the data, these functions turn it into bytes.

#include "ApiTypes.hpp"
#include "GSRoot/Definitions.hpp"
#include "GSRoot/UniString.hpp"
#include "IO/WholeFile.hpp"
#include "Records/Place.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Ombravo {

// The answer code of a model file that could not be written: not opened, written short or not
// closed cleanly.
inline constexpr GSErrCode kModelFileWriteError = static_cast<GSErrCode>(0x81060133);

// The triangles of one element, all its bodies appended in model order: 9 floats per triangle
// (x, y, z of the first, second and third corner, model coordinates) and one transparency
// percent (0 to 100) per triangle. The triangulation fills it; the file writes it.
struct ElementTriangles {
    std::vector<float> floats;
    std::vector<std::uint8_t> transparency;
};

// The project's place as the host's place record holds it (north in radians).
struct ModelPlace {
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
    double north = 0.0;
};

inline ModelPlace ModelPlaceFromHost(const API_PlaceInfo& place)
{
    return ModelPlace{place.latitude, place.longitude, place.altitude, place.north};
}

// One element's record; empty texts are written as empty strings.
struct ModelElementRecord {
    GS::UniString layerName;
    GS::UniString ifcClassName;
    GS::UniString elementId;
    GS::UniString zoneName;  // zones only
    GS::UniString storeyName;
    ElementTriangles triangles;
};

// Orders identifiers as the host kit's GS::Guid does, which is the element order of the file.
struct ModelGuidLess {
    bool operator()(const API_Guid& a, const API_Guid& b) const { return APIGuid2GSGuid(a) < APIGuid2GSGuid(b); }
};

// The element table: one record per element GUID, in file order. The export can triangulate
// straight into it (a new GUID gets an empty record) and fill the texts afterwards.
using ModelElementTable = std::map<API_Guid, ModelElementRecord, ModelGuidLess>;

struct ModelFile {
    // Format 4, with one transparency byte per triangle; otherwise format 3 and no bytes.
    bool transparency = false;
    // Empty when the host could not read the place: the file then carries 0, 0, 270, 0.
    std::optional<ModelPlace> place;
    ModelElementTable elements;
};

// What a built file holds, for the export's answer.
struct ModelFileSummary {
    Int64 elements = 0;
    Int64 triangles = 0;
    Int64 transparentTriangles = 0;  // triangles written with a byte above 0; format 4 only
    Int64 bytes = 0;
};

// North of the file in degrees from the host's north in radians: fmod(north x 180 / pi + 270, 360),
// so it keeps the sign of the dividend.
double ModelFileNorth(double northRadians);

// Appends a string: the text in character code 99 up to its first zero byte, after its int32
// length. Answers false, appending nothing, when the text is too long for the length field.
bool WriteModelString(std::vector<std::uint8_t>& buffer, const GS::UniString& text);

// Assembles the whole file into bytes (replacing what they held). A triangle is written only
// when all its 9 floats are there; in format 4 each written triangle gets exactly one byte, 0
// when its element has fewer bytes than triangles, so the file always stays readable.
// Answers NoError; APIERR_MEMFULL when the buffer cannot be had; APIERR_GENERAL when a count
// does not fit the file's 32-bit fields. On an error bytes is empty and summary untouched.
GSErrCode BuildModelFile(const ModelFile& model, std::vector<std::uint8_t>& bytes, ModelFileSummary* summary = nullptr);

// At least the bytes an element's record takes in the file, without converting its texts.
std::size_t ModelElementRecordBound(const ModelElementRecord& record, bool transparency);

// A built file: its bytes in buffers filled one after the other, and the stretches of them that
// make the file, in file order. Records need not be built in file order: each is written from
// where it lies, so a large model is neither held in one buffer that grows (and is copied) as it
// fills nor gathered into file order before it is written.
struct ModelFileChunks {
    std::vector<std::vector<std::uint8_t>> buffers;
    std::vector<IO::FilePiece> pieces;
};

// Assembles the file element by element, as BuildModelFile does, so that a caller can let go of
// (or reuse) each element's lists as soon as they are in. Start, then Append each element in
// file order or Place each at its position in file order (in any order), then Finish; after an
// error every later step answers it and Finish leaves the bytes empty.
class ModelFileBuilder {
public:
    GSErrCode Start(bool transparency, const std::optional<ModelPlace>& place, std::size_t elementCount);
    // The element after the last one appended (the first one after Start).
    GSErrCode Append(const API_Guid& guid, const ModelElementRecord& record);
    // The element at a position from 0 to elementCount - 1; APIERR_GENERAL for a position out of
    // range or taken.
    GSErrCode Place(std::size_t position, const API_Guid& guid, const ModelElementRecord& record);
    // APIERR_GENERAL when a position was left empty.
    GSErrCode Finish(ModelFileChunks& chunks, ModelFileSummary* summary = nullptr);
    GSErrCode Finish(std::vector<std::uint8_t>& bytes, ModelFileSummary* summary = nullptr);

private:
    // Where a record lies: its buffer, its first byte there and its length (buffers may still
    // move while the file is built).
    struct RecordPlace {
        std::size_t buffer = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    // The buffer the next record goes to, with room for at least `bytes` more.
    std::vector<std::uint8_t>& ChunkWithRoom(std::size_t bytes);

    ModelFileChunks chunks_;
    RecordPlace header_;
    std::vector<RecordPlace> records_;  // per element in file order; size 0 until placed
    std::size_t nextAppended_ = 0;
    ModelFileSummary built_;
    bool transparency_ = false;
    GSErrCode error_ = APIERR_GENERAL;  // until started
};

// Writes the bytes as the whole file at the path (character code 0) with the kit's
// IO::WriteWholeFile: to a temporary file beside the target that then replaces it, so a failed
// write leaves the target as it was; a link is followed, the file's permission bits are kept, a
// device or pipe is written directly, and a file in a folder that takes no new file is written in
// place. Answers NoError only when every byte was written, otherwise kModelFileWriteError.
GSErrCode WriteModelFileBytes(const GS::UniString& path, const std::vector<std::uint8_t>& bytes);
GSErrCode WriteModelFileBytes(const GS::UniString& path, const ModelFileChunks& chunks);

}  // namespace Ombravo
