// What the host's function table does around every call when nobody records the calls (the
// usual case, which takes a shorter way): faults, a requested window model and a closed project
// still apply, recording counts again as soon as it is turned on; and the 3D component reads of
// a body's entries answer from the body last read, and only while it is there.

#include "AddOnWithHost.hpp"

#include "HostOperations.hpp"

#include <cstring>

namespace {

class HostCallChecksTest : public AddOnWithHostTest {
protected:
    void SetUp() override
    {
        AddOnWithHostTest::SetUp();
        host->logs.RecordCalls(false);
        host->logs.Calls(true);
    }

    static GSErrCode Read(API_3DTypeID kind, Int32 index, API_Component3D& component)
    {
        std::memset(static_cast<void*>(&component), 0, sizeof(component));
        component.header.typeID = kind;
        component.header.index = index;
        return Host3DComponentGet(&component);
    }

    static GSErrCode Read(API_3DTypeID kind, Int32 index)
    {
        API_Component3D component;
        return Read(kind, index, component);
    }

    // Builds the 3D window's model of the sample project, as showing the window does.
    const HostModel::Model3D& ShowModel()
    {
        host->RequestWindowModel();
        API_3DModel model = nullptr;
        EXPECT_EQ(Host3DWindowModelGet(&model), NoError);
        EXPECT_NE(model, nullptr);
        return *host->windowModel;
    }
};

TEST_F(HostCallChecksTest, CallsAreCountedFromWhenRecordingIsTurnedOnUntilItIsTurnedOff)
{
    Int32 count = 0;
    EXPECT_EQ(Host3DComponentCountGet(API_BodyID, &count), APIERR_GENERAL);  // no model yet
    host->logs.RecordCalls(true);
    Host3DComponentCountGet(API_BodyID, &count);
    Read(API_PedgID, 1);
    host->logs.RecordCalls(false);
    Host3DComponentCountGet(API_BodyID, &count);
    EXPECT_EQ(host->logs.Calls(false), (std::vector<std::string>{"Host3DComponentCountGet", "Host3DComponentGet"}));
}

TEST_F(HostCallChecksTest, FaultsApplyUntilTheLastIsUsedUp)
{
    const HostModel::Model3D& model = ShowModel();
    ASSERT_FALSE(model.bodies.empty());
    constexpr GSErrCode kRead = APIERR_MEMFULL;
    constexpr GSErrCode kCount = APIERR_REFUSEDCMD;
    host->faults.Fail(HostOpId::Host3DComponentGet, kRead, 1, 1);
    host->faults.Fail(HostOpId::Host3DComponentCountGet, kCount, 0, 2);
    Int32 count = 0;
    EXPECT_EQ(Read(API_BodyID, 1), NoError);  // let pass
    EXPECT_EQ(Read(API_BodyID, 1), kRead);
    EXPECT_EQ(Read(API_PedgID, 1), NoError) << "used up";
    EXPECT_EQ(Host3DComponentCountGet(API_BodyID, &count), kCount) << "the other fault is still set";
    EXPECT_EQ(Host3DComponentCountGet(API_BodyID, &count), kCount);
    EXPECT_EQ(Host3DComponentCountGet(API_BodyID, &count), NoError);
    EXPECT_EQ(count, static_cast<Int32>(model.bodies.size()));

    host->faults.Fail(HostOpId::Host3DComponentGet, kRead, 0, 5);
    EXPECT_EQ(Read(API_PedgID, 1), kRead);
    host->faults.Clear();
    EXPECT_EQ(Read(API_PedgID, 1), NoError);
}

TEST_F(HostCallChecksTest, RequestedWindowModelIsBuiltBeforeTheNextCall)
{
    const HostModel::Model3D& first = ShowModel();
    Int32 count = 0;
    ASSERT_EQ(Host3DComponentCountGet(API_BodyID, &count), NoError);
    EXPECT_EQ(count, static_cast<Int32>(first.bodies.size()));
    const std::shared_ptr<const HostModel::Model3D> before = host->windowModel;  // kept, so a new one is elsewhere
    host->RequestWindowModel();
    ASSERT_EQ(Host3DComponentCountGet(API_BodyID, &count), NoError);
    EXPECT_NE(host->windowModel, before);
    EXPECT_FALSE(host->WindowModelRequested());
    EXPECT_EQ(count, static_cast<Int32>(host->windowModel->bodies.size()));
}

TEST_F(HostCallChecksTest, WithoutAProjectReadsAreRefused)
{
    ShowModel();
    ASSERT_EQ(Read(API_BodyID, 1), NoError);
    host->CloseProject();
    Int32 count = 0;
    EXPECT_EQ(Read(API_PedgID, 1), APIERR_NOPLAN);
    EXPECT_EQ(Host3DComponentCountGet(API_BodyID, &count), APIERR_NOPLAN);
}

TEST_F(HostCallChecksTest, EntriesAreReadFromTheBodyLastRead)
{
    EXPECT_EQ(Read(API_PedgID, 1), APIERR_GENERAL) << "no model";
    const HostModel::Model3D& model = ShowModel();
    ASSERT_GE(model.bodies.size(), 2u);
    EXPECT_EQ(Read(API_PedgID, 1), APIERR_BADPARS) << "no body read yet";

    API_Component3D component;
    for (const Int32 number : {2, 1}) {
        const HostModel::Body3D& body = model.bodies[static_cast<std::size_t>(number - 1)];
        ASSERT_EQ(Read(API_BodyID, number, component), NoError);
        const Int32 pedges = static_cast<Int32>(body.pedges.size() - 1);
        const Int32 polygons = component.body.nPgon;
        const Int32 edges = component.body.nEdge;
        const Int32 vertices = component.body.nVert;
        ASSERT_GT(pedges, 0);

        ASSERT_EQ(Read(API_PedgID, pedges, component), NoError);
        EXPECT_EQ(component.pedg.pedg, body.pedges.back());
        ASSERT_EQ(Read(API_PgonID, polygons, component), NoError);
        EXPECT_EQ(component.pgon.lpedg, body.polygons.back().lastPedge);
        EXPECT_EQ(component.pgon.iumat, body.polygons.back().material);
        ASSERT_EQ(Read(API_EdgeID, edges, component), NoError);
        EXPECT_EQ(component.edge.vert1, body.edges.back()[0]);
        EXPECT_EQ(component.edge.vert2, body.edges.back()[1]);
        ASSERT_EQ(Read(API_VertID, vertices, component), NoError);
        EXPECT_EQ(component.vert.z, body.vertices.back().z);

        // Each list counts from 1 up to its last entry.
        const std::pair<API_3DTypeID, Int32> outside[] = {
            {API_PedgID, 0}, {API_PedgID, pedges + 1}, {API_PgonID, polygons + 1}, {API_EdgeID, -1}, {API_EdgeID, edges + 1},
            {API_VertID, vertices + 1}, {API_VectID, 1}, {API_Zombie3DID, 1},
        };
        for (const auto& [kind, index] : outside)
            EXPECT_EQ(Read(kind, index), APIERR_BADPARS) << "kind " << kind << " index " << index;
    }
    EXPECT_EQ(Host3DComponentGet(nullptr), APIERR_BADPARS);

    // A rebuilt model has new bodies: an entry is read again only after its body is.
    host->RequestWindowModel();
    EXPECT_EQ(Read(API_PedgID, 1), APIERR_BADPARS);
    EXPECT_EQ(Read(API_BodyID, 1), NoError);
    EXPECT_EQ(Read(API_PedgID, 1), NoError);

    // So it is after a switch of the model read.
    API_3DModel shown = nullptr;
    ASSERT_EQ(Host3DWindowModelGet(&shown), NoError);
    ASSERT_EQ(Host3DModelSwitch(shown, nullptr), NoError);
    EXPECT_EQ(Read(API_PedgID, 1), APIERR_BADPARS);
    EXPECT_EQ(Read(API_BodyID, 1), NoError);
    EXPECT_EQ(Read(API_PedgID, 1), NoError);
}

}  // namespace
