#pragma once

// The second stage of the model export on a thread of its own: the host answers its calls on the
// thread that runs the command only, so that thread reads the elements' faces and texts while a
// worker triangulates the elements read before and places them into the file.
//
// Elements go over in batches, so that the threads meet once per batch and not per element; a
// few batches are in flight at a time, so the memory of the elements read and not yet placed
// stays bounded. A batch's lists are used again for the batches after it.
//
// Nothing here calls the host.

#include "Src/ModelExport/BodyTriangulation.hpp"
#include "Src/ModelExport/ModelFile.hpp"

#include "GSRoot/Thread.hpp"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace Ombravo {

// One element as the reading stage hands it over: where it goes in the file, its faces and its
// texts (the record's triangles are left empty; the worker fills its own).
struct ReadElement {
    std::size_t position = 0;
    API_Guid guid{};
    ElementFaces faces;
    ModelElementRecord record;
};

// Triangulates the elements read on the calling thread and places each into the builder at its
// position, on a worker thread. The builder must be started before and is the worker's until
// Finish answers; Finish it afterwards. Without a thread of its own (asked for, or none could be
// started), each element is triangulated and placed on the calling thread as it is read.
class ElementTriangulationWorker {
public:
    struct Limits {
        // Every slot keeps the lists of the largest element it held until the export ends, so
        // that on a small model the slots are much of what the export takes beside its file;
        // at 32 a batch still hands over often enough for the threads to meet seldom.
        std::size_t elementsPerBatch = 32;
        std::size_t batchesInFlight = 4;
        // A small model is over before a second thread pays for the hand-overs, the copies into
        // the batches and the slots' memory: it is triangulated where it is read.
        bool ownThread = true;
    };

    ElementTriangulationWorker(ModelFileBuilder& builder, Limits limits);
    explicit ElementTriangulationWorker(ModelFileBuilder& builder) : ElementTriangulationWorker(builder, Limits{}) {}
    // Stops the worker without waiting for what it was handed and joins it.
    ~ElementTriangulationWorker();

    ElementTriangulationWorker(const ElementTriangulationWorker&) = delete;
    ElementTriangulationWorker& operator=(const ElementTriangulationWorker&) = delete;

    // The element to read next, its faces empty and its texts as last read into it. It stays on
    // the reading thread: the host's calls come between its stores, so that they must not wait
    // for lines the worker holds.
    ReadElement& NextElement();
    // The element answered by NextElement is read: it is copied into the batch being filled (in a
    // few long runs, which do not stall on the worker's lines as single stores would); a full
    // batch goes to the worker. Waits while every batch is in flight. Without a worker, the
    // element is triangulated and placed here.
    void ElementRead();

    // Hands over what is left, waits for the worker and adds its counts to the counters.
    // APIERR_MEMFULL when it ran out of memory (the builder's own errors stay with the builder).
    GSErrCode Finish(ModelExportCounters& counters);

private:
    // What one thread writes often lies on cache lines of its own, away from what the other
    // reads: the reading thread reloads its lists after every call into the host, and a line the
    // worker wrote would have to come over each time.
    static constexpr std::size_t kCacheLine = 64;

    struct alignas(kCacheLine) Batch {
        std::vector<ReadElement> elements;
        std::size_t count = 0;
    };

    // The worker's own: what it triangulates into and what it counts.
    struct alignas(kCacheLine) WorkerState {
        ElementTriangles triangles;
        FaceTriangulationBuffers buffers;
        ModelExportCounters counters;
        bool failed = false;  // out of memory, or the builder answered an error
        bool outOfMemory = false;
    };

    // Batches handed over and batches done since the start; batch n uses batches_[n % size].
    struct alignas(kCacheLine) HandOverState {
        std::mutex mutex;
        std::condition_variable workHandedOver;
        std::condition_variable batchDone;
        std::size_t handedOver = 0;
        std::size_t done = 0;
        bool closed = false;    // nothing more comes; the worker ends when it has done all
        bool stopping = false;  // the worker ends at once
    };

    void Work();
    void HandOver();
    void Triangulate(Batch& batch);
    void Triangulate(ReadElement& element);

    ModelFileBuilder& builder_;
    const Limits limits_;
    std::vector<Batch> batches_;
    Batch* filling_ = nullptr;
    ReadElement reading_;
    WorkerState worker_;
    HandOverState handOver_;

    GS::Thread thread_;
    bool threadRunning_ = false;
};

}  // namespace Ombravo
