/*
 * Plays a one-shot entrance: AP_LogoAnimation records the element's scale and starts
 * I_LogoAnimation, which enlarges it, plays the sound and shrinks it back frame by frame. The
 * recorded scale is the target of the shrink, and b_AnimationEnded tells a polling caller when it
 * is over.
 */
#include "frontend/obj_stamp.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/image.hpp"

namespace tarmac {

void objStamp::describe(FieldList<objStamp>& f) {
    f.field<&objStamp::curve>("curve");
    f.field<&objStamp::t>("t");
    f.field<&objStamp::speed>("speed");
    f.field<&objStamp::startScale>("startScale");
    f.field<&objStamp::_Source>("_Source");
    f.field<&objStamp::a_Boom>("a_Boom");
    f.field<&objStamp::startScaleMovement>("startScaleMovement");
    f.field<&objStamp::_Letter>("_Letter");
    f.field<&objStamp::b_WaitBeforMoving>("b_WaitBeforMoving");
    f.field<&objStamp::b_AnimationEnded>("b_AnimationEnded");
}

void objStamp::describeMethods(MethodList<objStamp>& m) { m.method<&objStamp::AP_LogoAnimation>("AP_LogoAnimation"); }

void objStamp::AP_LogoAnimation() {
    // Read before the sequence enlarges the element, or the shrink would aim at the wrong scale.
    startScale = transform().localScale();
    startSequence("I_LogoAnimation", I_LogoAnimation());
}


Sequence objStamp::I_LogoAnimation() {
    if (b_WaitBeforMoving) co_await seconds(0.25);
    transform().setLocalScale({startScaleMovement.x, startScaleMovement.y, 1.0f});
    if (auto* picture = get<ui::Image>()) picture->setEnabled(true);
    t = 0;
    if (a_Boom && _Source) {
        _Source->clip = a_Boom;
        _Source->Play();
    }
    // Exact comparison, so moveTowards has to land on startScale itself. With the default fields,
    // 5,5 to 1,1 is about 5.7 units, roughly 11 seconds at 0.5 per second.
    while (transform().localScale() != startScale) {
        transform().setLocalScale(moveTowards(transform().localScale(), startScale, time().deltaTime * speed));
        co_await nextFrame();
    }
    if (b_WaitBeforMoving) co_await seconds(1.0);
    b_AnimationEnded = true;
    co_await nextFrame();
}

}  // namespace tarmac
