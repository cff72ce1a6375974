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
      limits_{std::max<std::size_t>(limits.elementsPerBatch, 1), std::max<std::size_t>(limits.batchesInFlight, 1)}
{
    batches_.resize(limits_.batchesInFlight);
    for (Batch& batch : batches_)
        batch.elements.resize(limits_.elementsPerBatch);
    thread_ = GS::Thread([this] { Work(); }, GS::UniString("Ombravo model triangulation"));
    threadRunning_ = thread_.Start();
}

ElementTriangulationWorker::~ElementTriangulationWorker()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        closed_ = true;
    }
    workHandedOver_.notify_one();
    thread_.Join();
}

ReadElement& ElementTriangulationWorker::NextElement()
{
    if (filling_ == nullptr) {
        std::unique_lock lock(mutex_);
        batchDone_.wait(lock, [this] { return handedOver_ - done_ < batches_.size(); });
        filling_ = &batches_[handedOver_ % batches_.size()];
        filling_->count = 0;
    }
    ReadElement& element = filling_->elements[filling_->count];
    element.faces.Clear();
    return element;
}

void ElementTriangulationWorker::ElementRead()
{
    if (++filling_->count == filling_->elements.size())
        HandOver();
}

void ElementTriangulationWorker::HandOver()
{
    Batch& batch = *filling_;
    filling_ = nullptr;
    if (!threadRunning_) {
        Triangulate(batch);
        ++handedOver_;
        ++done_;
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        ++handedOver_;
    }
    workHandedOver_.notify_one();
}

GSErrCode ElementTriangulationWorker::Finish(ModelExportCounters& counters)
{
    if (filling_ != nullptr && filling_->count > 0)
        HandOver();
    filling_ = nullptr;
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    workHandedOver_.notify_one();
    thread_.Join();
    counters += counters_;
    counters_ = ModelExportCounters{};
    return outOfMemory_ ? APIERR_MEMFULL : NoError;
}

void ElementTriangulationWorker::Work()
{
    for (;;) {
        Batch* batch = nullptr;
        {
            std::unique_lock lock(mutex_);
            workHandedOver_.wait(lock, [this] { return stopping_ || done_ < handedOver_ || closed_; });
            if (stopping_ || done_ == handedOver_)
                return;
            batch = &batches_[done_ % batches_.size()];
        }
        Triangulate(*batch);
        {
            const std::lock_guard lock(mutex_);
            ++done_;
        }
        batchDone_.notify_one();
    }
}

void ElementTriangulationWorker::Triangulate(Batch& batch)
{
    for (std::size_t i = 0; i < batch.count; ++i) {
        ReadElement& element = batch.elements[i];
        // After an error the file is not written: the elements after it only go back.
        if (!failed_) {
            try {
                triangles_.floats.clear();
                triangles_.transparency.clear();
                TriangulateFaces(element.faces, triangles_, counters_, buffers_);
                // The element's record takes the triangles for as long as it is placed.
                std::swap(element.record.triangles, triangles_);
                failed_ = builder_.Place(element.position, element.guid, element.record) != NoError;
                std::swap(element.record.triangles, triangles_);
            } catch (const std::bad_alloc&) {
                failed_ = outOfMemory_ = true;
            } catch (const std::length_error&) {
                failed_ = outOfMemory_ = true;
            }
        }
        if (element.faces.points.capacity() > kPointsKeptPerSlot)
            element.faces = ElementFaces{};
    }
}

}  // namespace Ombravo
