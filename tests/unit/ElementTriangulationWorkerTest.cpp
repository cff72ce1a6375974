// Elements handed over in batches to the triangulating worker come out as the same file and
// counts as when each is triangulated and placed on the reading thread, whatever the batches;
// the builder's errors and a lack of memory are answered, and the worker always ends.

#include "AllocationLimit.hpp"

#include "Src/ModelExport/ElementTriangulationWorker.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Ombravo::ElementFaces;
using Ombravo::ModelPoint;

API_Guid GuidOf(std::size_t element)
{
    API_Guid guid{};
    guid.time_low = static_cast<UInt32>(0x1000 + element * 7919);
    guid.time_mid = static_cast<UInt16>(element);
    return guid;
}

void AddFace(ElementFaces& faces, const std::vector<std::vector<ModelPoint>>& contours, std::uint8_t transparency)
{
    const std::size_t first = faces.points.size();
    for (const std::vector<ModelPoint>& contour : contours) {
        faces.points.insert(faces.points.end(), contour.begin(), contour.end());
        faces.ringEnds.push_back(static_cast<std::uint32_t>(faces.points.size() - first));
    }
    faces.faces.push_back({faces.points.size(), faces.ringEnds.size(), transparency});
}

// Element e's faces: a triangle, a square with a hole, a concave L and a face on a line, moved by
// e so that no two elements are alike; the faces vary with e.
ElementFaces FacesOf(std::size_t element)
{
    const double d = static_cast<double>(element);
    ElementFaces faces;
    AddFace(faces, {{{d, 0, 0}, {d + 1, 0, 0}, {d, 1, 0}}}, static_cast<std::uint8_t>(element % 101));
    if (element % 2 == 0)
        AddFace(faces,
                {{{d, 0, 1}, {d + 4, 0, 1}, {d + 4, 4, 1}, {d, 4, 1}},
                 {{d + 1, 1, 1}, {d + 1, 2, 1}, {d + 2, 2, 1}, {d + 2, 1, 1}}},
                40);
    if (element % 3 == 0)
        AddFace(faces, {{{0, d, 0}, {0, d + 2, 0}, {0, d + 2, 1}, {0, d + 1, 1}, {0, d + 1, 2}, {0, d, 2}}}, 0);
    if (element % 5 == 0)
        AddFace(faces, {{{d, 0, 0}, {d + 1, 0, 0}, {d + 2, 0, 0}, {d + 3, 0, 0}}}, 7);
    return faces;
}

Ombravo::ModelElementRecord TextsOf(std::size_t element)
{
    Ombravo::ModelElementRecord record;
    record.layerName = GS::UniString(element % 2 == 0 ? "Walls" : "Fen\xc3\xaatres", CC_UTF8);
    record.ifcClassName = GS::UniString("IfcWall");
    record.elementId = GS::UniString(("W-" + std::to_string(element)).c_str());
    record.storeyName = GS::UniString(element % 4 == 0 ? "Ground" : "");
    return record;
}

// Elements are read in an order other than the file's (each count below is prime to 7).
std::size_t PositionOf(std::size_t element, std::size_t count)
{
    return (element * 7) % count;
}

struct Built {
    GSErrCode err = NoError;
    std::vector<std::uint8_t> bytes;
    Ombravo::ModelFileSummary summary;
    Ombravo::ModelExportCounters counters;
};

// Each element triangulated and placed at once, on this thread.
Built OneAfterTheOther(std::size_t count)
{
    Built built;
    Ombravo::ModelFileBuilder builder;
    builder.Start(true, std::nullopt, count);
    Ombravo::FaceTriangulationBuffers buffers;
    for (std::size_t e = 0; e < count; ++e) {
        ElementFaces faces = FacesOf(e);
        Ombravo::ModelElementRecord record = TextsOf(e);
        Ombravo::TriangulateFaces(faces, record.triangles, built.counters, buffers);
        builder.Place(PositionOf(e, count), GuidOf(e), record);
    }
    built.err = builder.Finish(built.bytes, &built.summary);
    return built;
}

Built ThroughTheWorker(std::size_t count, Ombravo::ElementTriangulationWorker::Limits limits)
{
    Built built;
    Ombravo::ModelFileBuilder builder;
    builder.Start(true, std::nullopt, count);
    Ombravo::ElementTriangulationWorker worker(builder, limits);
    for (std::size_t e = 0; e < count; ++e) {
        Ombravo::ReadElement& element = worker.NextElement();
        EXPECT_TRUE(element.faces.faces.empty() && element.faces.points.empty()) << "a slot used again starts empty";
        element.faces = FacesOf(e);
        const Ombravo::ModelElementRecord texts = TextsOf(e);
        element.record.layerName = texts.layerName;
        element.record.ifcClassName = texts.ifcClassName;
        element.record.elementId = texts.elementId;
        element.record.zoneName = texts.zoneName;
        element.record.storeyName = texts.storeyName;
        element.position = PositionOf(e, count);
        element.guid = GuidOf(e);
        worker.ElementRead();
    }
    built.err = worker.Finish(built.counters);
    if (built.err == NoError)
        built.err = builder.Finish(built.bytes, &built.summary);
    return built;
}

TEST(ElementTriangulationWorker, AnyBatchingGivesTheFileAndCountsOfOneElementAfterTheOther)
{
    struct Case {
        std::size_t elements;
        std::size_t perBatch;
        std::size_t batches;
        bool ownThread = true;
    };
    const Case cases[] = {
        {11, 3, 2},     // a last batch part-filled, and more elements than the batches in flight hold
        {12, 3, 2},     // whole batches only
        {2, 32, 4},     // fewer elements than one batch
        {1, 1, 1},      // one slot: every element waits for the one before
        {0, 4, 2},      // nothing to hand over
        {300, Ombravo::ElementTriangulationWorker::Limits{}.elementsPerBatch,
         Ombravo::ElementTriangulationWorker::Limits{}.batchesInFlight},  // the export's own batching
        {11, 3, 2, false},  // no worker: each element triangulated as it is read
        {0, 3, 2, false},
    };
    for (const Case& c : cases) {
        const Built expected = OneAfterTheOther(c.elements);
        ASSERT_EQ(expected.err, NoError);
        const Built built = ThroughTheWorker(c.elements, {c.perBatch, c.batches, c.ownThread});
        const std::string name = std::to_string(c.elements) + " elements, " + std::to_string(c.perBatch) + " per batch" +
                                 (c.ownThread ? "" : ", no thread");
        ASSERT_EQ(built.err, NoError) << name;
        EXPECT_EQ(built.bytes, expected.bytes) << name;
        EXPECT_EQ(built.summary.triangles, expected.summary.triangles) << name;
        EXPECT_EQ(built.summary.transparentTriangles, expected.summary.transparentTriangles) << name;
        const auto& a = built.counters;
        const auto& b = expected.counters;
        EXPECT_EQ(std::vector<Int32>({a.polygons, a.polygonsWithHoles, a.polygonsConcave, a.triangulated, a.triangulationFailed,
                                      a.areaMismatch}),
                  std::vector<Int32>({b.polygons, b.polygonsWithHoles, b.polygonsConcave, b.triangulated, b.triangulationFailed,
                                      b.areaMismatch}))
            << name;
    }
    EXPECT_GT(OneAfterTheOther(11).counters.triangulationFailed, 0) << "the fixture has a face that fails";
}

// A position handed twice is the builder's error, answered when the file is finished.
TEST(ElementTriangulationWorker, TheBuildersErrorIsAnsweredAtTheEnd)
{
    Ombravo::ModelFileBuilder builder;
    builder.Start(false, std::nullopt, 9);
    Ombravo::ElementTriangulationWorker worker(builder, {2, 2});
    for (std::size_t e = 0; e < 9; ++e) {
        Ombravo::ReadElement& element = worker.NextElement();
        element.faces = FacesOf(e);
        element.position = e == 4 ? 1 : e;
        element.guid = GuidOf(e);
        worker.ElementRead();
    }
    Ombravo::ModelExportCounters counters;
    EXPECT_EQ(worker.Finish(counters), NoError);
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(builder.Finish(bytes), APIERR_GENERAL);
    EXPECT_TRUE(bytes.empty());
}

// Element 0 of as many triangles as faces, read and not yet handed over.
void ReadLargeElement(Ombravo::ElementTriangulationWorker& worker, std::size_t faces)
{
    Ombravo::ReadElement& large = worker.NextElement();
    for (std::size_t f = 0; f < faces; ++f)
        AddFace(large.faces, {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, 0);
    large.position = 0;
    large.guid = GuidOf(0);
}

// Memory that runs out on the worker is answered as such, whatever was placed; without a worker
// too, where it runs out on the reading thread and is not thrown at the reader.
TEST(ElementTriangulationWorker, RunningOutOfMemoryOnTheWorkerIsAnswered)
{
    constexpr std::size_t kFaces = 40000;
    for (const bool ownThread : {true, false}) {
        Ombravo::ModelFileBuilder builder;
        builder.Start(false, std::nullopt, 3);
        Ombravo::ModelExportCounters counters;
        GSErrCode answered = NoError;
        const std::size_t refusedBefore = ScopedAllocationLimit::Refusals();
        {
            Ombravo::ElementTriangulationWorker worker(builder, {2, 2, ownThread});
            // On the worker the large element goes into its batch while memory lasts; its
            // triangles are made only when the batch is full, after memory ran short. Without
            // one, they are made as it is read, with memory short already.
            ReadLargeElement(worker, kFaces);
            std::optional<ScopedAllocationLimit> limit;
            if (!ownThread)
                limit.emplace(kFaces * 9 * sizeof(float) / 2);
            EXPECT_NO_THROW(worker.ElementRead());
            if (ownThread)
                limit.emplace(kFaces * 9 * sizeof(float) / 2);
            for (std::size_t e = 1; e < 3; ++e) {
                Ombravo::ReadElement& element = worker.NextElement();
                element.faces = FacesOf(e);
                element.position = e;
                element.guid = GuidOf(e);
                worker.ElementRead();
            }
            answered = worker.Finish(counters);
        }
        const std::string name = ownThread ? "on the worker" : "without a worker";
        ASSERT_GT(ScopedAllocationLimit::Refusals(), refusedBefore) << name << ": the large element did not run out of memory";
        EXPECT_EQ(answered, APIERR_MEMFULL) << name;
    }
}

// A worker let go of before it was finished (an export that ends early) stops and is joined,
// with batches still in flight.
TEST(ElementTriangulationWorker, AWorkerNotFinishedStopsWhenItGoes)
{
    for (int run = 0; run < 20; ++run) {
        Ombravo::ModelFileBuilder builder;
        builder.Start(false, std::nullopt, 40);
        Ombravo::ElementTriangulationWorker worker(builder, {3, 2});
        for (std::size_t e = 0; e < static_cast<std::size_t>(run); ++e) {
            Ombravo::ReadElement& element = worker.NextElement();
            element.faces = FacesOf(e);
            element.position = e;
            element.guid = GuidOf(e);
            worker.ElementRead();
        }
    }
}

}  // namespace
