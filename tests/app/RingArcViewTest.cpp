// The progress ring's arcs: where they are drawn, and that they are painted again only when
// the arc itself changes visibly, never for frames that something else in the window asks for.
#include <QPainter>
#include <QQmlComponent>
#include <QQuickView>
#include <QtQml/qqml.h>
#include <cmath>

#include "RingArc.h"
#include "ViewFixture.h"

namespace {

class CountedArc : public RingArc {
 public:
  using RingArc::RingArc;
  void paint(QPainter* painter) override {
    ++paints;
    RingArc::paint(painter);
  }
  int paints = 0;
};

class ARingArc : public testing::Test {
 protected:
  void SetUp() override {
    qmlRegisterType<CountedArc>("RingArcTest", 1, 0, "CountedArc");
    QQmlComponent component(m_view.engine());
    // A red arc on a black ground, and a square that turns elsewhere in the window, so that
    // frames keep coming.
    component.setData(R"(
        import QtQuick
        import RingArcTest
        Rectangle {
            width: 400; height: 200
            color: "black"
            CountedArc { objectName: "arc"; x: 12; y: 12; amount: 0.25; color: "red" }
            Rectangle {
                x: 300; y: 80; width: 20; height: 20; color: "white"
                RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
            }
        })",
                      QUrl());
    m_root.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(m_root, nullptr) << component.errorString().toStdString();
    m_root->setParentItem(m_view.contentItem());
    m_view.resize(400, 200);
    QObject::connect(&m_view, &QQuickWindow::frameSwapped, [this] { ++m_frames; });
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    m_arc = m_root->findChild<CountedArc*>("arc");
  }

  // Whether the ring shows red at `degrees` clockwise from twelve o'clock, in the middle of
  // its line (the default ring: 176 points across, 11 wide).
  bool redAt(double degrees) {
    const double angle = (degrees - 90) * M_PI / 180;
    const double radius = (176 - 11) / 2.0;
    const QPoint at(int(std::lround(12 + 88 + radius * std::cos(angle))),
                    int(std::lround(12 + 88 + radius * std::sin(angle))));
    return m_view.grabWindow().pixelColor(at).red() > 200;
  }

  // Lets the window render `count` more frames.
  void renderFrames(int count) {
    const int until = m_frames + count;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frames >= until; }, 5000));
  }

  QQuickView m_view;
  std::unique_ptr<QQuickItem> m_root;
  CountedArc* m_arc = nullptr;
  int m_frames = 0;
};

TEST_F(ARingArc, runsClockwiseFromTheTopOverItsAmount) {
  EXPECT_TRUE(redAt(10));
  EXPECT_TRUE(redAt(80));
  EXPECT_FALSE(redAt(120));
  EXPECT_FALSE(redAt(300));

  m_arc->setAmount(1);  // the whole ring
  EXPECT_TRUE(QTest::qWaitFor([&] { return redAt(300); }, 2000));
  EXPECT_TRUE(redAt(180));

  m_arc->setAmount(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !redAt(80); }, 2000));
  EXPECT_FALSE(redAt(300));
}

TEST_F(ARingArc, isPaintedAgainOnlyWhenItsChangeShows) {
  renderFrames(10);
  EXPECT_EQ(m_arc->paints, 1);

  // Less than half a degree: the same arc.
  m_arc->setAmount(0.2503);
  renderFrames(3);
  EXPECT_EQ(m_arc->paints, 1);

  m_arc->setAmount(0.5);
  renderFrames(3);
  EXPECT_EQ(m_arc->paints, 2);
  EXPECT_TRUE(redAt(170));

  // A new size is a new picture.
  m_arc->setWidth(120);
  renderFrames(3);
  EXPECT_EQ(m_arc->paints, 3);
}

// The box an item needs to hold the arc, in the ring's points: the stroke's own extent, rounded
// out to whole points with less than three to spare.
TEST_F(ARingArc, boundsHoldItsStrokeAndLittleMore) {
  const auto holdsClosely = [](const QRectF& bounds, const QRectF& stroke) {
    return bounds.contains(stroke) && stroke.left() - bounds.left() < 3 &&
           stroke.top() - bounds.top() < 3 && bounds.right() - stroke.right() < 3 &&
           bounds.bottom() - stroke.bottom() < 3;
  };
  // From the top round to three o'clock: the round ends reach half the line past both.
  EXPECT_TRUE(holdsClosely(m_arc->bounds(), QRectF(QPointF(82.5, 0), QPointF(176, 93.5))));
  m_arc->setAmount(0.14);  // the spinner's stretch
  EXPECT_TRUE(holdsClosely(m_arc->bounds(), QRectF(QPointF(82.5, 0), QPointF(157.06, 40.92))));
  m_arc->setAmount(1);
  EXPECT_EQ(m_arc->bounds(), QRectF(0, 0, 176, 176));
  m_arc->setAmount(0);
  EXPECT_TRUE(m_arc->bounds().isEmpty());
}

}  // namespace
