/*
 * Drives the window's chart with synthetic mouse events and checks axis ranges, series points and
 * label texts. The first test reads the chart's starting settings on the plain window. The fixture
 * then matches the axes to the plot's size in pixels, so the later tests can work out each
 * expected value from pointer offsets. Its helpers build on one another: a single event, then a
 * move, a drag or a double click. The last test skips the mouse and plots straight from the record
 * in memory.
 */
#include "test_form1.h"

#include <QCursor>
#include <QMouseEvent>

namespace {

TEST_F(Form1Test, DefinitionDuGraphe) {
    TChart& c = *fenetre->Chart1;
    EXPECT_EQ(c.Title, "Consigne/Retour");
    EXPECT_EQ(c.TitleFont.pixelSize(), 16);
    EXPECT_TRUE(c.TitleFont.underline());
    EXPECT_EQ(c.TitleColor, QColor(Qt::blue));
    EXPECT_TRUE(c.TitleAlignment.testFlag(Qt::AlignRight));
    EXPECT_TRUE(c.LegendVisible);

    EXPECT_EQ(c.BottomAxis().Minimum(), 0);
    EXPECT_EQ(c.BottomAxis().Maximum(), 30);
    EXPECT_EQ(c.BottomAxis().Title, "temps (seconde)");
    EXPECT_EQ(c.BottomAxis().MinorTickCount, 4);
    EXPECT_EQ(c.LeftAxis().Minimum(), 0);
    EXPECT_EQ(c.LeftAxis().Maximum(), 10);
    EXPECT_EQ(c.LeftAxis().Title, "retour (volts)");
    EXPECT_EQ(c.LeftAxis().MinorTickCount, 9);
    EXPECT_EQ(c.LeftAxis().MinorTickLength, 3);
    EXPECT_EQ(c.LeftAxis().TickLength, 5);
    EXPECT_TRUE(c.LeftAxis().TicksDotted);
    // Both axes have a fixed range: any one of the three automatic flags being set fails the
    // check.
    for (const TChartAxis* a : {&c.BottomAxis(), &c.LeftAxis()}) {
        EXPECT_FALSE(a->Automatic || a->AutomaticMinimum || a->AutomaticMaximum);
        EXPECT_EQ(a->TitleFont.pixelSize(), 13);
        EXPECT_FALSE(a->TitleFont.bold());
    }

    struct S {
        TFastLineSeries* serie;
        const char* titre;
        QColor couleur;
        bool legende;
    };
    const QColor origine(255, 0, 128);
    const std::vector<S> series = {{fenetre->Series1, "Consigne", Qt::red, true},
                                   {fenetre->Series2, "Retour", Qt::blue, true},
                                   {fenetre->Series3, "", Qt::black, false},
                                   {fenetre->Series15, "zéro x", origine, false},
                                   {fenetre->Series17, "zéro y", origine, false}};
    // Fatal on purpose: the loop below indexes the chart's list by the table's size, so a shorter
    // list would be read past its end.
    ASSERT_EQ(c.Series().size(), series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        EXPECT_EQ(c.Series()[i].get(), series[i].serie);  // drawn in this order
        EXPECT_EQ(series[i].serie->Title, QString::fromUtf8(series[i].titre));
        EXPECT_EQ(series[i].serie->SeriesColor, series[i].couleur);
        EXPECT_EQ(series[i].serie->ShowInLegend, series[i].legende);
    }
    EXPECT_TRUE(c.AllowZoom);
    EXPECT_TRUE(c.AnimatedZoom);
    EXPECT_EQ(c.AnimatedZoomSteps, 8);
    EXPECT_EQ(c.AllowPanning, pmBoth);
    EXPECT_EQ(fenetre->Label10->text(), "retour/temps:");
    // Both labels are children of the chart, so their positions are relative to it and they lie
    // over its drawing.
    EXPECT_EQ(fenetre->Label10->parentWidget(), &c);
    EXPECT_EQ(fenetre->Label15->parentWidget(), &c);
    EXPECT_EQ(c.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(fenetre->Panel1->cursor().shape(), Qt::CrossCursor);
}

// The chart with one value per pixel on both axes, so that every pointer
// position reads as whole numbers: x = pixels from the plot's left edge,
// y = plot height less pixels from its top edge.
class Form1Graphe : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        TChart& c = *fenetre->Chart1;
        // The ranges are taken from the plot's size, but new ranges can change that size when the
        // chart is laid out again. The loop measures, sets and repaints until the rectangle no
        // longer moves, for at most five rounds.
        for (int essai = 0; essai < 5; ++essai) {
            zone = c.ChartRect();
            c.BottomAxis().SetMinMax(0, zone.width());
            c.LeftAxis().SetMinMax(0, zone.height());
            // repaint() paints at once, where update() would only queue it, so the rectangle read
            // next belongs to the new ranges.
            c.repaint();
            if (c.ChartRect() == zone) break;
        }
        // A fatal failure here also keeps the test body from running with a scale that is not one
        // to one.
        ASSERT_EQ(c.ChartRect(), zone);
        // The largest offset used inside the plot is 60, so 100 pixels leave room for every drag
        // and click.
        ASSERT_GT(zone.width(), 100);
        ASSERT_GT(zone.height(), 100);
        w = zone.width();
        h = zone.height();
    }

    // Pixel offsets grow downwards while the axis grows upwards: P(13, 15) reads as x = 13, y = h
    // - 15. Negative offsets, or w and h themselves, fall outside the plot.
    QPoint P(int dx, int dy) const { return zone.topLeft() + QPoint(dx, dy); }

    // sendEvent() delivers before it returns, so an expectation may follow directly. bouton is the
    // button that changed and boutons those held after the event: a press names it in both, a move
    // only in boutons, a release only in bouton.
    void Souris(QEvent::Type type, QPoint p, Qt::MouseButton bouton = Qt::NoButton,
                Qt::MouseButtons boutons = Qt::NoButton) {
        TChart* c = fenetre->Chart1;
        // The real pointer moves too, so code asking QCursor::pos() agrees with the event's
        // position.
        QCursor::setPos(c->mapToGlobal(p));
        QMouseEvent e(type, QPointF(p), QPointF(c->mapToGlobal(p)), bouton, boutons, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    }
    void Bouger(QPoint p, Qt::MouseButtons boutons = Qt::NoButton) { Souris(QEvent::MouseMove, p, Qt::NoButton, boutons); }
    void Glisser(QPoint de, QPoint a, Qt::MouseButton bouton) {
        Souris(QEvent::MouseButtonPress, de, bouton, bouton);
        Bouger(a, bouton);
        Souris(QEvent::MouseButtonRelease, a, bouton, Qt::NoButton);
    }
    // The four events Qt sends for a real double click. The first press and release also reach the
    // single-click handling, which must therefore leave no zoom behind.
    void DoubleClic(QPoint p) {
        Souris(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Souris(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        Souris(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        Souris(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void AttendreAxes(double bx0, double bx1, double gy0, double gy1) {
        const TChart& c = *fenetre->Chart1;
        EXPECT_DOUBLE_EQ(c.BottomAxis().Minimum(), bx0);
        EXPECT_DOUBLE_EQ(c.BottomAxis().Maximum(), bx1);
        EXPECT_DOUBLE_EQ(c.LeftAxis().Minimum(), gy0);
        EXPECT_DOUBLE_EQ(c.LeftAxis().Maximum(), gy1);
    }
    QString Lecture() const { return fenetre->Label15->text(); }
    static QString Volts(int v) { return QString::number(v) + QStringLiteral(".00"); }

    QRect zone;
    int w = 0, h = 0;
};

TEST_F(Form1Graphe, LectureRelativeALOrigine) {
    Bouger(P(13, 15));
    // The label gives y first, then x: with h = 300 it reads "285.00 /13.00".
    EXPECT_EQ(Lecture(), Volts(h - 15) + " /13.00");

    DoubleClic(P(10, 10));
    EXPECT_DOUBLE_EQ(fenetre->ZeroX, 10);
    EXPECT_DOUBLE_EQ(fenetre->ZeroY, h - 10);
    // The lines span the axes' current ranges; the label waits for the next move.
    ASSERT_EQ(fenetre->Series15->Count(), 2);
    EXPECT_DOUBLE_EQ(fenetre->Series15->XValue(0), 10);
    EXPECT_DOUBLE_EQ(fenetre->Series15->YValue(0), 0);
    EXPECT_DOUBLE_EQ(fenetre->Series15->XValue(1), 10);
    EXPECT_DOUBLE_EQ(fenetre->Series15->YValue(1), h);
    ASSERT_EQ(fenetre->Series17->Count(), 2);
    EXPECT_DOUBLE_EQ(fenetre->Series17->XValue(0), 0);
    EXPECT_DOUBLE_EQ(fenetre->Series17->XValue(1), w);
    EXPECT_DOUBLE_EQ(fenetre->Series17->YValue(0), h - 10);
    EXPECT_DOUBLE_EQ(fenetre->Series17->YValue(1), h - 10);
    EXPECT_EQ(Lecture(), Volts(h - 15) + " /13.00");
    // The double click did not zoom.
    AttendreAxes(0, w, 0, h);

    Bouger(P(13, 15));
    // Relative to the origin (10, h - 10): y is (h - 15) - (h - 10) = -5 and x is 13 - 10 = 3.
    EXPECT_EQ(Lecture(), "-5.00 /3.00");
    Bouger(P(10, 10));
    EXPECT_EQ(Lecture(), "0.00 /0.00");
    Bouger(P(4, 30));
    EXPECT_EQ(Lecture(), "-20.00 /-6.00");

    // Outside the plot (its right and bottom edges included) the readout stays.
    for (QPoint dehors : {P(-3, 20), P(w, 20), P(20, h), P(20, -2)}) {
        // Pixel columns run from 0 to w - 1 and rows from 0 to h - 1, so w and h are already one
        // step outside.
        Bouger(dehors);
        EXPECT_EQ(Lecture(), "-20.00 /-6.00");
    }

    // The reset rewrites the label by itself, without waiting for a move, and empties both origin
    // lines.
    Cliquer(fenetre->Button9);
    EXPECT_EQ(Lecture(), "0.00 /0.00");
    EXPECT_EQ(fenetre->ZeroX, 0);
    EXPECT_EQ(fenetre->ZeroY, 0);
    EXPECT_EQ(fenetre->Series15->Count(), 0);
    EXPECT_EQ(fenetre->Series17->Count(), 0);
    Bouger(P(13, 15));
    EXPECT_EQ(Lecture(), Volts(h - 15) + " /13.00");
}

TEST_F(Form1Graphe, DoubleClicHorsDuTraceFixeLOrigine) {
    // Five pixels above the top edge gives y = h + 5. Unlike the readout, the origin accepts a
    // point outside the plot.
    DoubleClic(P(30, -5));
    EXPECT_DOUBLE_EQ(fenetre->ZeroX, 30);
    EXPECT_DOUBLE_EQ(fenetre->ZeroY, h + 5);
    EXPECT_EQ(fenetre->Series15->Count(), 2);
}

TEST_F(Form1Graphe, ZoomEtDezoom) {
    Glisser(P(10, 10), P(40, 50), Qt::LeftButton);
    // Rows 10 to 50 from the top become h - 50 to h - 10 on the left axis.
    AttendreAxes(10, 40, h - 50, h - 10);
    // An origin set while zoomed spans the zoomed ranges, and keeps them after "dézoom".
    DoubleClic(P(0, 0));
    Cliquer(fenetre->BitBtn1);
    AttendreAxes(0, w, 0, h);
    // The line's points were fixed at the double click, when the bottom axis ran from 10 to 40.
    EXPECT_DOUBLE_EQ(fenetre->Series17->XValue(0), 10);
    EXPECT_DOUBLE_EQ(fenetre->Series17->XValue(1), 40);

    // 16 pixels or less in one direction: nothing.
    Glisser(P(10, 10), P(26, 60), Qt::LeftButton);
    // The drag was 50 pixels high but only 26 - 10 = 16 wide, and both directions must exceed the
    // limit.
    AttendreAxes(0, w, 0, h);
    // Towards the upper left, after a zoom: undone.
    Glisser(P(10, 10), P(60, 60), Qt::LeftButton);
    AttendreAxes(10, 60, h - 60, h - 10);
    Glisser(P(60, 60), P(20, 20), Qt::LeftButton);
    AttendreAxes(0, w, 0, h);
}

TEST_F(Form1Graphe, DeplacementEtDezoom) {
    // Moving 10 right and 5 up lowers the bottom range by 10 and the left range by 5. The ranges
    // are checked before the release, so the shift must happen during the move.
    Souris(QEvent::MouseButtonPress, P(50, 50), Qt::RightButton, Qt::RightButton);
    Bouger(P(60, 45), Qt::RightButton);
    // The curves follow the pointer; the readout follows it too.
    AttendreAxes(-10, w - 10, -5, h - 5);
    Souris(QEvent::MouseButtonRelease, P(60, 45), Qt::RightButton, Qt::NoButton);
    Cliquer(fenetre->BitBtn1);
    AttendreAxes(0, w, 0, h);
    // "dézoom" with nothing saved leaves the ranges.
    Cliquer(fenetre->BitBtn1);
    AttendreAxes(0, w, 0, h);
}

// The plot of the record: 1901 points 0.05 s apart, the values in volts, and
// the mean line at the mean of the last reading, whatever its box shows.
TEST_F(Form1Test, TracerGrapheDepuisLaMemoire) {
    // The record holds hundredths of a volt as integers: 123 is plotted as 1.23, at 7 x 0.05 =
    // 0.35 s.
    fenetre->Memoire[CanalConsigne][7] = 123;
    fenetre->Memoire[CanalRetour][7] = -45;
    fenetre->Memoire[CanalConsigne][1901] = 999;  // beyond 95 s: not plotted
    fenetre->FormeConsigne = "sin";
    fenetre->ValeurMoyenne = 2.5L;
    // A range unlike the data's 0 to 95 s, so plotting that rescaled the axis would show.
    fenetre->Chart1->BottomAxis().SetMinMax(5, 6);
    fenetre->TracerGraphe();
    ASSERT_EQ(fenetre->Series1->Count(), 1901);
    EXPECT_DOUBLE_EQ(fenetre->Series1->YValue(7), 1.23);
    EXPECT_DOUBLE_EQ(fenetre->Series2->YValue(7), -0.45);
    EXPECT_NEAR(fenetre->Series1->XValue(7), 0.35, 1e-15);
    EXPECT_EQ(fenetre->Series1->XValue(1900), 95.0);
    // Index 1900 is the last one plotted, and its zero shows that the 999 stored just after it did
    // not slip in.
    EXPECT_EQ(fenetre->Series1->YValue(1900), 0.0);
    ASSERT_EQ(fenetre->Series3->Count(), 1901);
    EXPECT_EQ(fenetre->Series3->YValue(0), 2.5);
    EXPECT_EQ(fenetre->Series3->YValue(1900), 2.5);
    // Axes as they were.
    EXPECT_EQ(fenetre->Chart1->BottomAxis().Minimum(), 5);
    EXPECT_EQ(fenetre->Chart1->BottomAxis().Maximum(), 6);

    // A step has no mean line; plotting again replaces the points.
    fenetre->FormeConsigne = "echelon";
    fenetre->TracerGraphe();
    // Appending instead of replacing would give 3802 points.
    EXPECT_EQ(fenetre->Series1->Count(), 1901);
    EXPECT_EQ(fenetre->Series3->Count(), 0);
}

}  // namespace
