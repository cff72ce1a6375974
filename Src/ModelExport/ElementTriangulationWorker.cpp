#include "Src/ModelExport/ElementTriangulationWorker.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace Ombravo {

namespace {

// A slot that held a very large element lets go of its lists, so that a few such elements do not
// keep their memory in every slot until the export ends.
constexpr std::size_t kPointsKeptPerSlot = std::size_t{1} << 14;

}  // namespace

ElementTriangulationWorker::ElementTriangulationWorker(ModelFileBuilder& builder, Limits limits)
    : builder_(builder),
      limits_{std::max<std::size_t>(limits.elementsPerBatch, 1), std::max<std::size_t>(limits.batchesInFlight, 1),
              limits.ownThread}
{
    if (!limits_.ownThread)
        return;
    // The slots first: a lack of memory here leaves no thread running.
    batches_.resize(limits_.batchesInFlight);
    for (Batch& batch : batches_)
        batch.elements.resize(limits_.elementsPerBatch);
    thread_ = GS::Thread([this] { Work(); }, GS::UniString("Ombravo model triangulation"));
    threadRunning_ = thread_.Start();
    if (!threadRunning_)
        std::vector<Batch>().swap(batches_);
}

ElementTriangulationWorker::~ElementTriangulationWorker()
{
    {
        const std::lock_guard lock(handOver_.mutex);
        handOver_.stopping = true;
        handOver_.closed = true;
    }
    handOver_.workHandedOver.notify_one();
    thread_.Join();
}

ReadElement& ElementTriangulationWorker::NextElement()
{
    reading_.faces.Clear();
    return reading_;
}

void ElementTriangulationWorker::ElementRead()
{
    if (!threadRunning_) {
        Triangulate(reading_);
        return;
    }
    if (filling_ == nullptr) {
        std::unique_lock lock(handOver_.mutex);
        handOver_.batchDone.wait(lock, [this] { return handOver_.handedOver - handOver_.done < batches_.size(); });
        filling_ = &batches_[handOver_.handedOver % batches_.size()];
        filling_->count = 0;
    }
    // Both records' triangles are empty here (the worker's own lists hold them while it places),
    // so this copies the position, the faces and the texts, into the lists the slot already has.
    filling_->elements[filling_->count] = reading_;
    if (++filling_->count == filling_->elements.size())
        HandOver();
}

void ElementTriangulationWorker::HandOver()
{
    filling_ = nullptr;
    {
        const std::lock_guard lock(handOver_.mutex);
        ++handOver_.handedOver;
    }
    handOver_.workHandedOver.notify_one();
}

GSErrCode ElementTriangulationWorker::Finish(ModelExportCounters& counters)
{
    if (filling_ != nullptr && filling_->count > 0)
        HandOver();
    filling_ = nullptr;
    {
        const std::lock_guard lock(handOver_.mutex);
        handOver_.closed = true;
    }
    handOver_.workHandedOver.notify_one();
    thread_.Join();
    counters += worker_.counters;
    worker_.counters = ModelExportCounters{};
    return worker_.outOfMemory ? APIERR_MEMFULL : NoError;
}

void ElementTriangulationWorker::Work()
{
    for (;;) {
        Batch* batch = nullptr;
        {
            std::unique_lock lock(handOver_.mutex);
            handOver_.workHandedOver.wait(lock, [this] {
                return handOver_.stopping || handOver_.closed || handOver_.done < handOver_.handedOver;
            });
            if (handOver_.stopping || handOver_.done == handOver_.handedOver)
                return;
            batch = &batches_[handOver_.done % batches_.size()];
        }
        Triangulate(*batch);
        {
            const std::lock_guard lock(handOver_.mutex);
            ++handOver_.done;
        }
        handOver_.batchDone.notify_one();
    }
}

void ElementTriangulationWorker::Triangulate(Batch& batch)
{
    for (std::size_t i = 0; i < batch.count; ++i)
        Triangulate(batch.elements[i]);
}

void ElementTriangulationWorker::Triangulate(ReadElement& element)
{
    // After an error the file is not written: the elements after it only go back.
    if (!worker_.failed) {
        try {
            worker_.triangles.floats.clear();
            worker_.triangles.transparency.clear();
            TriangulateFaces(element.faces, worker_.triangles, worker_.counters, worker_.buffers);
            // The element's record takes the triangles for as long as it is placed.
            std::swap(element.record.triangles, worker_.triangles);
            worker_.failed = builder_.Place(element.position, element.guid, element.record) != NoError;
            std::swap(element.record.triangles, worker_.triangles);
        } catch (const std::bad_alloc&) {
            worker_.failed = worker_.outOfMemory = true;
        } catch (const std::length_error&) {
            worker_.failed = worker_.outOfMemory = true;
        }
    }
    if (element.faces.points.capacity() > kPointsKeptPerSlot)
        element.faces = ElementFaces{};
}

}  // namespace Ombravo
