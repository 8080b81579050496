#include "app/radio_group.h"
#include "app/tab_control.h"
#include "form_fixtures.h"

#include <QRadioButton>

namespace surfaces {

namespace {

// The model and shading items on the OpenGL page, which the user opens
// first.
class SolidModel : public RecordedForm {
protected:
    void SetUp() override
    {
        RecordedForm::SetUp();
        QTest::mouseClick(form->Tab->tabButton(2), Qt::LeftButton);
    }
};

// A 36 x 36 sample grid has 35 x 35 cells.
constexpr int kCells = 35 * 35;

void Select(RadioGroup* group, int item)
{
    group->item(item)->click();
}

// The quads of the frame whose four corners have one normal: every quad with
// flat shading, none on a curved surface with smooth shading.
int FacesOfOneNormal(const RecordingGl& gl)
{
    int count = 0;
    for (const RecordingGl::Primitive& faces : gl.Primitives()) {
        if (faces.mode != GL_QUADS)
            continue;
        for (std::size_t k = 0; k + 3 < faces.normals.size(); k += 4)
            count += faces.normals[k] == faces.normals[k + 1]
                    && faces.normals[k] == faces.normals[k + 2]
                    && faces.normals[k] == faces.normals[k + 3]
                ? 1
                : 0;
    }
    return count;
}

TEST_F(SolidModel, IsTheThirdModelItemAndDottedStaysTheStart)
{
    // The analysis models follow Solid.
    ASSERT_EQ(form->Model->findChildren<QRadioButton*>().size(), 7);
    EXPECT_EQ(form->Model->item(0)->text(), "Dotted");
    EXPECT_EQ(form->Model->item(1)->text(), "Wire");
    EXPECT_EQ(form->Model->item(2)->text(), "Solid");
    EXPECT_EQ(form->Model->item(3)->text(), "Gaussian");
    EXPECT_EQ(form->Model->item(4)->text(), "Mean");
    EXPECT_EQ(form->Model->item(5)->text(), "Max curvature");
    EXPECT_EQ(form->Model->item(6)->text(), "Zebra");
    EXPECT_EQ(form->Model->itemIndex(), 0);
}

TEST_F(SolidModel, DrawsFilledLitFacesOfTheStoredGrid)
{
    struct Case {
        void (TForm1::*choose)();
        GLenum faces;
        int vertices;
    };
    const Case cases[] = {
        { &TForm1::BezButClick, GL_QUADS, 4 * kCells },
        // The triangle of the triangular patch: 35 x 35 triangles.
        { &TForm1::TriBezClick, GL_TRIANGLES, 3 * kCells },
    };
    for (const Case& c : cases) {
        // Given a surface on show
        (form.get()->*c.choose)();
        Forget();

        // When "Solid" is selected
        Select(form->Model, 2);

        // Then one frame fills the faces with normals, and only the control
        // points are dots
        EXPECT_EQ(Frames(), 1);
        EXPECT_EQ(form->Frame().Options.Model, kSolidModel);
        EXPECT_EQ(gl.CountVertices(c.faces), c.vertices);
        EXPECT_EQ(gl.CountCalls("NormalPointer"), 1);
        EXPECT_EQ(gl.Primitives().size(), 2u); // the control points, the faces
        EXPECT_FALSE(form->Recalc);
        Select(form->Model, 0);
    }
}

TEST_F(SolidModel, FlatGivesOneNormalPerFaceAndSmoothOnePerCorner)
{
    // Given the solid Bezier surface with smooth shading (the start)
    form->BezButClick();
    Select(form->Model, 2);
    Forget();

    // When "Flat" is selected
    Select(form->Shader, 0);

    // Then the shade model is flat and each face has a single normal (plus
    // the reset to GL's default normal after the faces)
    EXPECT_EQ(Frames(), 1);
    EXPECT_TRUE(form->Frame().Options.FlatShading);
    EXPECT_EQ(gl.CountCalls("ShadeModel"), 1);
    EXPECT_EQ(gl.Calls.front().name, "ShadeModel");
    EXPECT_EQ(gl.Calls.front().args, (std::vector<double> { GL_FLAT }));
    EXPECT_EQ(FacesOfOneNormal(gl), kCells);

    Forget();
    Select(form->Shader, 1);
    EXPECT_FALSE(form->Frame().Options.FlatShading);
    EXPECT_EQ(FacesOfOneNormal(gl), 0);
}

} // namespace

} // namespace surfaces
