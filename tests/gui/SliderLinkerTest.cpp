#include "gui/controls/SliderLinker.h"
#include "GuiTestSupport.h"

using namespace k530test;

namespace
{
using Mods = juce::ModifierKeys;

// Two sliders of the bias ranges' kind, coupled.
struct SliderLinkerTest : public ::testing::Test
{
    SliderLinkerTest()
    {
        for (auto* s : { &a, &b })
            s->setRange (-10.0, 10.0, 0.1);
    }

    ~SliderLinkerTest() override { juce::ModifierKeys::currentModifiers = {}; }

    // What the slider does for a drag, a click, a wheel move or a typed value.
    static void userMoves (juce::Slider& s, double value)
    {
        juce::Slider::ScopedDragNotification gesture (s);
        s.setValue (value, juce::sendNotificationSync);
    }

    // A press on the slider with these keys held, as the linker hears it.
    void press (juce::Slider& s, int modifierFlags)
    {
        juce::ModifierKeys::currentModifiers = Mods (modifierFlags);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (source, {}, Mods (modifierFlags), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &s, &s,
                                      now, {}, now, 1, false);
        linker.mouseDown (event);
    }

    juce::Slider a, b;
    SliderLinker linker { a, b };
};
} // namespace

TEST_F (SliderLinkerTest, ThePartnerFollowsByTheModifierRules)
{
    constexpr int shift = Mods::shiftModifier, alt = Mods::altModifier, ctrl = Mods::ctrlModifier;
    struct Case
    {
        bool linked;
        int modifiers;
        double partnerPerStep; // the partner's move for a move of +1
    };
    const Case cases[] = {
        { false, 0, 0.0 },           { false, shift, -1.0 },
        { false, shift | alt, 1.0 }, { false, shift | ctrl, 0.0 },
        { false, alt, 0.0 },         { false, shift | alt | ctrl, 0.0 },
        { true, 0, -1.0 },           { true, shift, -1.0 },
        { true, shift | alt, 1.0 },  { true, shift | ctrl, -1.0 },
        { true, alt, -1.0 },         { true, shift | alt | ctrl, -1.0 },
    };

    for (const auto& c : cases)
        for (const auto driverIsA : { true, false })
            for (const auto delta : { 2.0, -3.5 })
            {
                SCOPED_TRACE (juce::String (c.linked ? "linked " : "unlinked ") + juce::String (c.modifiers) +
                              (driverIsA ? " a " : " b ") + juce::String (delta));
                auto& driver = driverIsA ? a : b;
                auto& partner = driverIsA ? b : a;
                juce::ModifierKeys::currentModifiers = {};
                a.setValue (1.0, juce::sendNotificationSync);
                b.setValue (-1.0, juce::sendNotificationSync);
                linker.setLinked (c.linked);

                // A drag: the press, a first step that meets the held keys, then the move measured.
                press (driver, c.modifiers);
                userMoves (driver, 1.5);
                const auto driverBefore = driver.getValue(), partnerBefore = partner.getValue();
                userMoves (driver, driverBefore + delta);

                EXPECT_NEAR (driver.getValue(), driverBefore + delta, 1e-6);
                EXPECT_NEAR (partner.getValue() - partnerBefore, c.partnerPerStep * delta, 1e-5);
            }
}

TEST_F (SliderLinkerTest, ShiftPressedDuringADragTakesNewReferencesSoThePartnerDoesNotJump)
{
    userMoves (a, 3.0);
    ASSERT_EQ (b.getValue(), 0.0);

    juce::ModifierKeys::currentModifiers = Mods (Mods::shiftModifier);
    userMoves (a, 3.5);
    EXPECT_EQ (b.getValue(), 0.0);

    userMoves (a, 4.5);
    EXPECT_NEAR (b.getValue(), -1.0, 1e-6);
}

TEST_F (SliderLinkerTest, APartnerAtItsRangeEndHoldsTheDriverBack)
{
    b.setValue (8.0, juce::sendNotificationSync);
    linker.setLinked (true);

    // The output would have to reach 13: it stops at 10, and the driver stops where that matches.
    userMoves (a, -5.0);
    EXPECT_EQ (b.getValue(), 10.0);
    EXPECT_NEAR (a.getValue(), -2.0, 1e-6);

    // Back again: both move freely, still against the first references.
    userMoves (a, -1.0);
    EXPECT_NEAR (b.getValue(), 9.0, 1e-6);
    EXPECT_NEAR (a.getValue(), -1.0, 1e-6);

    // The same at the other end, driven from the second slider.
    userMoves (b, -10.0);
    EXPECT_EQ (a.getValue(), 10.0);
    EXPECT_NEAR (b.getValue(), -2.0, 1e-6);
    userMoves (b, -2.3);
    EXPECT_NEAR (a.getValue(), 10.0, 1e-6);
    userMoves (b, -1.7);
    EXPECT_NEAR (a.getValue(), 9.7, 1e-6);
}

TEST_F (SliderLinkerTest, ChangesThatAreNotTheUsersOwnMoveOneSliderAlone)
{
    linker.setLinked (true);

    // A preset load, a state restore or host automation reaches the slider without a gesture.
    a.setValue (4.0, juce::sendNotificationSync);
    b.setValue (-6.0, juce::sendNotificationSync);
    EXPECT_EQ (a.getValue(), 4.0);
    EXPECT_EQ (b.getValue(), -6.0);

    // The next gesture continues from there rather than from the values before the load.
    userMoves (a, 5.0);
    EXPECT_NEAR (b.getValue(), -7.0, 1e-6);

    // Held keys make no difference to a change from outside.
    juce::ModifierKeys::currentModifiers = Mods (Mods::shiftModifier | Mods::altModifier);
    a.setValue (2.0, juce::sendNotificationSync);
    EXPECT_NEAR (b.getValue(), -7.0, 1e-6);
}

TEST (SliderLinker, ADestroyedLinkerNoLongerCouples)
{
    juce::Slider a, b;
    {
        SliderLinker linker (a, b);
        linker.setLinked (true);
    }
    juce::Slider::ScopedDragNotification gesture (a);
    a.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (b.getValue(), 0.0);
}
