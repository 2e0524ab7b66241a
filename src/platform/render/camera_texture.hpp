#pragma once
// Gives the camera on the same object a render texture of its own, made by the renderer when
// the object wakes and released when it goes, so that a scene can show a camera's picture in
// the interface without code: a RawImage shows it through the camera's `targetTexture`.
//
//   {"name": "Cam_Car_1", "components": [{"type": "Camera"}, {"type": "CameraTexture",
//     "fields": {"width": 512, "height": 288}}]}
#include "platform/core/component.hpp"

namespace tarmac::render {

class CameraTexture : public Component {
    TARMAC_COMPONENT(CameraTexture)

    int width = 512;
    int height = 512;

    static void describe(FieldList<CameraTexture>& f);

    void Awake() override;
    void OnDestroy() override;

private:
    int texture_ = -1;
};

}  // namespace tarmac::render
