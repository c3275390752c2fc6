// LoadableObject: an object the character can carry. Caught, its body stops falling and
// colliding; dropped, it gets its body flags back. While the character is near, a prompt
// (a copy of PopUpText) is shown at the character.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace Gulfway {

class LoadableObject : public engine::Component {
public:
    bool InUse = false;                                ///< the object is carried
    engine::Ref<engine::Rigidbody> RigidBodyComponent; ///< optional
    engine::TemplateRef PopUpText;                     ///< optional prompt shown at the character

    void Catch();
    void Drop();
    /// Enables or disables every collider on this object.
    void ActivateCollider(bool active);
    void DestroyPopUp();
    /// Takes the world position and rotation of `carryTransform`.
    void ResetPosition(const engine::Transform& carryTransform);

    [[nodiscard]] engine::GameObject* PopUp() const { return _popUpText.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine ShowPopUp(engine::Ref<engine::Collider> other);

    engine::Ref<engine::GameObject> _popUpText;
    bool _itemUseGravity = true;
    bool _itemIsKinematic = false;
    engine::RoutineHandle _prompt;
};

} // namespace Gulfway
