#include "platform/physics/RagdollController.h"

#include <algorithm>
#include <array>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/HumanoidBones.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletData.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

using detail::FromBt;
using detail::PhysicsAccess;
using detail::ToBt;

namespace {

using namespace rig;

struct RoleInfo {
    int _parent;  // joined to this role; -1 for the root
    int _next;    // the bone the limb points at; -1 for an end
    bool _hinge;  // elbows and knees bend about one axis
    float _massShare;
    float _thickness;
    Vec3 _swing;  // cone-twist limits: swing 1, swing 2, twist (radians)
};

// Indexed by the bone: how each is joined, weighed and shaped.
const RoleInfo kRoles[kBoneCount] = {
    {-1, kChest, false, 0.16f, 0.30f, {0, 0, 0}},
    {kHips, kHead, false, 0.20f, 0.32f, {0.5f, 0.5f, 0.4f}},
    {kChest, -1, false, 0.08f, 0.22f, {0.7f, 0.7f, 0.8f}},
    {kChest, kLowerArmL, false, 0.04f, 0.12f, {1.4f, 1.4f, 0.8f}},
    {kUpperArmL, -1, true, 0.03f, 0.10f, {0, 0, 0}},
    {kChest, kLowerArmR, false, 0.04f, 0.12f, {1.4f, 1.4f, 0.8f}},
    {kUpperArmR, -1, true, 0.03f, 0.10f, {0, 0, 0}},
    {kHips, kLowerLegL, false, 0.12f, 0.16f, {1.0f, 0.6f, 0.3f}},
    {kUpperLegL, -1, true, 0.08f, 0.13f, {0, 0, 0}},
    {kHips, kLowerLegR, false, 0.12f, 0.16f, {1.0f, 0.6f, 0.3f}},
    {kUpperLegR, -1, true, 0.08f, 0.13f, {0, 0, 0}},
};

enum class BodyMode { Out, Kinematic, Limp };

}  // namespace

namespace detail {

struct Bone {
    Handle<Object> _object;
    Handle<PhysicsBody> _body;
    Vec3 _restLocalPosition{0, 0, 0};
    Quat _restLocalRotation{1, 0, 0, 0};
    Vec3 _lastPosition{0, 0, 0};
    Vec3 _velocity{0, 0, 0};
    bool _tracked = false;
};

// A joint as it sits in the rest pose, so it can be placed again on a rescaled character.
struct Joint {
    std::unique_ptr<btTypedConstraint> _constraint;
    int _a = -1, _b = -1;  // bone indices: parent, child
    bool _hinge = false;
    Vec3 _swing{0, 0, 0};
    Vec3 _pivotInParent{0, 0, 0};  // child's origin in the parent's axes, world units
    Quat _childInParent{1, 0, 0, 0};
    Quat _frameInChild{1, 0, 0, 0};  // twist axis x / hinge axis z, in the child's axes
    Vec3 _restScale{1, 1, 1};        // the parent's scale in the rest pose
    bool _inWorld = false;
};

struct RagdollData {
    std::vector<Bone> _bones;  // in role order, missing roles left out
    std::vector<Joint> _joints;
    std::vector<RagdollMuscle> _muscles;
    std::vector<PhysicsBody*> _scratch;
    uint32_t _seenBodyGeneration = 0;
    BodyMode _bodyMode = BodyMode::Out;
    bool _built = false;
    bool _settled = false;
    bool _posedByPhysics = false;
    float _restTime = 0;
    float _limpTime = 0;
};

}  // namespace detail

RagdollController::RagdollController() : _data(std::make_unique<detail::RagdollData>()) {}

RagdollController::~RagdollController() = default;

void RagdollController::OnEnable() {
    JoinServer();
    if (GetServer() && _data->_built)
        Apply();
}

void RagdollController::OnDisable() {
    if (!GetServer())
        return;
    Apply();  // takes the bodies out while the controller is off
    LeaveServer();
}

void RagdollController::OnRemovedFromWorld() {
    for (detail::Joint& j : _data->_joints) {
        if (j._inWorld && GetServer())
            GetServer()->Data().World().removeConstraint(j._constraint.get());
        j._inWorld = false;
    }
}

void RagdollController::OnBodyRemoved(PhysicsBody& body) {
    // The world takes a body's joints out with it; note that they are gone.
    for (detail::Joint& j : _data->_joints) {
        if (!j._inWorld)
            continue;
        const detail::Bone& a = _data->_bones[size_t(j._a)];
        const detail::Bone& b = _data->_bones[size_t(j._b)];
        if (a._body.Get() == &body || b._body.Get() == &body) {
            GetServer()->Data().World().removeConstraint(j._constraint.get());
            j._inWorld = false;
        }
    }
}

void RagdollController::SetState(RagdollState state) {
    if (state == _state)
        return;
    const bool wasAlive = _state == RagdollState::Alive;
    _state = state;
    if (state == RagdollState::Dead)
        _data->_settled = false;  // the dead never freeze
    if (state != RagdollState::Alive && wasAlive) {
        _data->_settled = false;
        _data->_restTime = 0;
        _data->_limpTime = 0;
    }
    if (state == RagdollState::Frozen && !wasAlive) {
        // Dead to frozen: keep the limp bodies, start watching them settle.
        _data->_restTime = 0;
        _data->_limpTime = 0;
    }
    Apply();
}

void RagdollController::SetMode(RagdollMode mode) {
    if (mode == _mode)
        return;
    _mode = mode;
    Apply();
}

bool RagdollController::IsFrozen() const {
    return _state == RagdollState::Frozen && _data->_settled;
}

const std::vector<RagdollMuscle>& RagdollController::Muscles() {
    Build();
    return _data->_muscles;
}

namespace {

// A limb in the rest pose: the world direction it points in and its length.
struct Limb {
    Vec3 _direction{0, 1, 0};
    float _length = 0.3f;
};
using BoneHandles = std::array<const Handle<Object>*, kBoneCount>;

// A limb points at its next bone; an end (a head, a forearm, a shin) carries on its parent's
// line, a little shorter.
std::array<Limb, kBoneCount> MeasureLimbs(const BoneHandles& handles) {
    std::array<Limb, kBoneCount> limbs{};
    for (int r = 0; r < kBoneCount; ++r) {
        Object* bone = handles[r]->Get();
        if (!bone)
            continue;
        const int next = kRoles[r]._next;
        if (next >= 0 && handles[next]->Get()) {
            const Vec3 d =
                handles[next]->Get()->GetTransform().Position() - bone->GetTransform().Position();
            if (glm::length(d) > 1e-4f)
                limbs[r] = {d / glm::length(d), glm::length(d)};
        } else if (kRoles[r]._parent >= 0) {
            const Limb& parent = limbs[kRoles[r]._parent];
            limbs[r] = {parent._direction, parent._length * (r == kHead ? 0.5f : 0.8f)};
        }
    }
    return limbs;
}

// A plain animation rig's bone gets a body of its own and a box along its limb.
PhysicsBody* AddLimbBody(Object& bone, int role, const Limb& limb, float totalMass) {
    const Transform& t = bone.GetTransform();
    auto made = std::make_unique<PhysicsBody>();
    made->_mass = totalMass * kRoles[role]._massShare;
    made->_isKinematic = true;
    made->SetSimulated(false);
    auto box = std::make_unique<BoxCollider>();
    const Vec3 local = glm::inverse(t.Rotation()) * limb._direction;
    const Vec3 a = glm::abs(local);
    const float thick = kRoles[role]._thickness;
    box->_size = Vec3(thick);
    const int axis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
    box->_size[axis] = std::max(thick, limb._length);
    box->_center = local * (limb._length * 0.5f);
    const Vec3 scale = glm::max(glm::abs(t.LossyScale()), Vec3(1e-4f));
    box->_size /= scale;
    box->_center /= scale;
    auto* body = static_cast<PhysicsBody*>(bone.AddComponent(std::move(made)));
    bone.AddComponent(std::move(box));
    return body;
}

// The joint of `role` to its parent bone, as the two sit in the rest pose.
detail::Joint RestJoint(int role, const Transform& ta, const Transform& tb, const Limb& limb,
                        const Vec3& forward) {
    const Quat toParent = glm::inverse(ta.Rotation());
    const Quat toChild = glm::inverse(tb.Rotation());
    detail::Joint joint;
    joint._hinge = kRoles[role]._hinge;
    joint._swing = kRoles[role]._swing;
    joint._pivotInParent = toParent * (tb.Position() - ta.Position());
    joint._childInParent = toParent * tb.Rotation();
    joint._restScale = glm::max(glm::abs(ta.LossyScale()), Vec3(1e-4f));
    // Bullet's twist axis is the frame's x axis, a hinge's axis its z axis.
    if (joint._hinge) {
        // Elbows bend the forearm forwards, knees the shin backwards: the hinge axis is
        // limb x bend, so a positive turn of the child bends the joint the natural way.
        const Vec3 bend = role == kLowerArmL || role == kLowerArmR ? forward : -forward;
        Vec3 axis = glm::cross(limb._direction, bend);
        axis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : tb.Rotation() * Vec3(1, 0, 0);
        joint._frameInChild = glm::rotation(Vec3(0, 0, 1), toChild * axis);
    } else {
        joint._frameInChild =
            glm::rotation(Vec3(1, 0, 0), glm::normalize(toChild * limb._direction));
    }
    return joint;
}

}  // namespace

bool RagdollController::Build() {
    if (_data->_built)
        return true;
    _data->_built = true;
    const BoneHandles handles = {&_hips,      &_chest,     &_head,      &_upperArmL,
                                 &_lowerArmL, &_upperArmR, &_lowerArmR, &_upperLegL,
                                 &_lowerLegL, &_upperLegR, &_lowerLegR};
    const std::array<Limb, kBoneCount> limbs = MeasureLimbs(handles);
    std::array<int, kBoneCount> boneOf;
    boneOf.fill(-1);
    for (int r = 0; r < kBoneCount; ++r) {
        Object* bone = handles[r]->Get();
        if (!bone)
            continue;
        PhysicsBody* body = bone->GetComponent<PhysicsBody>();
        if (!body)
            body = AddLimbBody(*bone, r, limbs[r], _totalMass);
        detail::Bone b;
        b._object = bone;
        b._body = body;
        b._restLocalPosition = bone->GetTransform().LocalPosition();
        b._restLocalRotation = bone->GetTransform().LocalRotation();
        boneOf[r] = int(_data->_bones.size());
        _data->_bones.push_back(b);
        _data->_muscles.push_back({bone, body});
    }

    const Vec3 forward = GetTransform().Forward();
    for (int r = 0; r < kBoneCount; ++r) {
        const int parent = kRoles[r]._parent;
        if (parent < 0 || boneOf[r] < 0 || boneOf[parent] < 0)
            continue;
        detail::Joint joint = RestJoint(r, handles[parent]->Get()->GetTransform(),
                                        handles[r]->Get()->GetTransform(), limbs[r], forward);
        joint._a = boneOf[parent];
        joint._b = boneOf[r];
        _data->_joints.push_back(std::move(joint));
    }
    // The character's bodies are listed again at each change of mode (a death): room for
    // them, and for a few gained later, is made here once.
    const Object* top = GetObject().Parent() ? GetObject().Parent() : &GetObject();
    top->GetComponentsInChildren(_data->_scratch, true);
    _data->_scratch.reserve(_data->_scratch.size() + kBoneCount + 8);
    _data->_scratch.clear();
    return true;
}

void RagdollController::PlaceJoints() {
    // Constraints are made once; each time the ragdoll goes limp their frames follow the
    // character's current size and the bodies' centres of mass.
    for (detail::Joint& j : _data->_joints) {
        PhysicsBody* bodyA = _data->_bones[size_t(j._a)]._body.Get();
        PhysicsBody* bodyB = _data->_bones[size_t(j._b)]._body.Get();
        Object* objectA = _data->_bones[size_t(j._a)]._object.Get();
        if (!bodyA || !bodyB || !objectA)
            continue;
        const Vec3 scale = glm::abs(objectA->GetTransform().LossyScale()) / j._restScale;
        const Vec3 comA = PhysicsAccess::Data(*bodyA)._centerOfMass;
        const Vec3 comB = PhysicsAccess::Data(*bodyB)._centerOfMass;
        const btTransform frameA = ToBt(j._pivotInParent * scale - comA,
                                        glm::normalize(j._childInParent * j._frameInChild));
        const btTransform frameB = ToBt(-comB, j._frameInChild);
        if (!j._constraint) {
            btRigidBody& ra = *PhysicsAccess::Data(*bodyA)._rigid;
            btRigidBody& rb = *PhysicsAccess::Data(*bodyB)._rigid;
            if (j._hinge) {
                auto hinge = std::make_unique<btHingeConstraint>(ra, rb, frameA, frameB);
                // Bullet measures the hinge angle against the child's turn, hence the sign.
                hinge->setLimit(-2.3f, 0.05f);
                j._constraint = std::move(hinge);
            } else {
                auto cone = std::make_unique<btConeTwistConstraint>(ra, rb, frameA, frameB);
                cone->setLimit(j._swing.x, j._swing.y, j._swing.z);
                j._constraint = std::move(cone);
            }
        } else if (j._hinge) {
            static_cast<btHingeConstraint*>(j._constraint.get())->setFrames(frameA, frameB);
        } else {
            static_cast<btConeTwistConstraint*>(j._constraint.get())->setFrames(frameA, frameB);
        }
    }
}

void RagdollController::IgnoreOwnBodies() {
    // The character's own bodies never collide with its bones: those above this object and
    // those beside it under its parent (a capsule on a sibling of the ragdoll object). Without
    // this a capsule pushed by its own kinematic bones would chase them away.
    _data->_seenBodyGeneration = GetServer()->Data()._bodyGeneration;
    auto& character = _data->_scratch;
    character.clear();
    const Object* top = GetObject().Parent() ? GetObject().Parent() : &GetObject();
    top->GetComponentsInChildren(character, true);
    for (const Object* o = top->Parent(); o; o = o->Parent())
        if (PhysicsBody* b = o->GetComponent<PhysicsBody>())
            character.push_back(b);
    for (PhysicsBody* b : character) {
        bool isBone = false;
        for (const RagdollMuscle& m : _data->_muscles)
            isBone = isBone || m._body.Get() == b;
        if (isBone)
            continue;
        const btRigidBody* other = PhysicsAccess::Data(*b)._rigid.get();
        for (const detail::Bone& bone : _data->_bones)
            if (PhysicsBody* boneBody = bone._body.Get()) {
                btRigidBody* rigid = PhysicsAccess::Data(*boneBody)._rigid.get();
                if (rigid->checkCollideWith(other))
                    rigid->setIgnoreCollisionCheck(other, true);
            }
    }
}

void RagdollController::Apply() {
    Build();
    if (!GetServer())
        return;
    BodyMode want = BodyMode::Out;
    if (IsActiveAndEnabled()) {
        if (_state == RagdollState::Alive)
            want = _mode == RagdollMode::Disabled ? BodyMode::Out : BodyMode::Kinematic;
        else
            want = _data->_settled ? BodyMode::Out : BodyMode::Limp;
    }
    const BodyMode was = _data->_bodyMode;
    _data->_bodyMode = want;
    if (want != was && want != BodyMode::Out)
        IgnoreOwnBodies();  // the character may have gained a body since the last time
    auto& world = GetServer()->Data().World();

    if (want != BodyMode::Limp)
        for (detail::Joint& j : _data->_joints) {
            if (j._inWorld)
                world.removeConstraint(j._constraint.get());
            j._inWorld = false;
        }
    if (_state == RagdollState::Alive && _data->_posedByPhysics) {
        // Back to the animation: the limp bodies moved the bones and may have stretched joints.
        _data->_posedByPhysics = false;
        for (detail::Bone& bone : _data->_bones)
            if (Object* object = bone._object.Get()) {
                object->GetTransform().SetLocalPosition(bone._restLocalPosition);
                object->GetTransform().SetLocalRotation(bone._restLocalRotation);
            }
    }
    if (want == BodyMode::Limp)
        _data->_posedByPhysics = true;
    if (want == was && want != BodyMode::Limp)
        return;

    for (detail::Bone& bone : _data->_bones) {
        PhysicsBody* body = bone._body.Get();
        Object* object = bone._object.Get();
        if (!body || !object)
            continue;
        switch (want) {
            case BodyMode::Out:
                body->SetSimulated(false);
                break;
            case BodyMode::Kinematic:
                body->SetKinematic(true);
                body->SetSimulated(true);
                break;
            case BodyMode::Limp:
                if (was == BodyMode::Limp)
                    break;
                body->SetKinematic(false);
                body->SetSimulated(true);
                body->SetVelocity(bone._velocity);
                body->SetAngularVelocity(Vec3(0, 0, 0));
                break;
        }
    }
    if (want == BodyMode::Limp) {
        if (was != BodyMode::Limp) {
            GetServer()->Sync();  // poses and centres of mass before the joints hold them
            PlaceJoints();
        }
        for (detail::Joint& j : _data->_joints) {
            const detail::Bone& a = _data->_bones[size_t(j._a)];
            const detail::Bone& b = _data->_bones[size_t(j._b)];
            if (j._inWorld || !j._constraint || !a._body || !b._body || !a._body->IsInWorld() ||
                !b._body->IsInWorld())
                continue;
            world.addConstraint(j._constraint.get(), true);
            j._inWorld = true;
        }
    }
}

void RagdollController::PreStep(float dt) {
    if (!_data->_built) {
        Build();
        Apply();
    }
    // Track the animated bones so a ragdoll taking over keeps their motion.
    for (detail::Bone& bone : _data->_bones) {
        Object* object = bone._object.Get();
        if (!object)
            continue;
        const Vec3 p = object->GetTransform().Position();
        if (_data->_bodyMode != BodyMode::Limp) {
            bone._velocity = bone._tracked ? (p - bone._lastPosition) / dt : Vec3(0, 0, 0);
        }
        bone._lastPosition = p;
        bone._tracked = true;
    }
    if (_data->_bodyMode != BodyMode::Out &&
        _data->_seenBodyGeneration != GetServer()->Data()._bodyGeneration)
        IgnoreOwnBodies();
    if (_data->_bodyMode == BodyMode::Limp)
        Apply();  // joints whose bodies came back
}

void RagdollController::PostStep(float dt) {
    if (_data->_bodyMode != BodyMode::Limp || _state != RagdollState::Frozen)
        return;
    bool resting = true;
    for (const detail::Bone& bone : _data->_bones) {
        const PhysicsBody* body = bone._body.Get();
        if (!body || body->IsSleeping())
            continue;
        if (glm::length(body->Velocity()) > _settleSpeed ||
            glm::length(body->AngularVelocity()) > _settleSpeed * 5) {
            resting = false;
            break;
        }
    }
    _data->_restTime = resting ? _data->_restTime + dt : 0;
    _data->_limpTime += dt;
    if (_data->_restTime >= _settleTime || _data->_limpTime >= _maxSettleTime) {
        _data->_settled = true;
        Apply();
    }
}

void RagdollController::DeclareFields(FieldTable<RagdollController>& table) {
    table.Field("_hips", &RagdollController::_hips)
        .Field("_chest", &RagdollController::_chest)
        .Field("_head", &RagdollController::_head)
        .Field("_upperArmL", &RagdollController::_upperArmL)
        .Field("_lowerArmL", &RagdollController::_lowerArmL)
        .Field("_upperArmR", &RagdollController::_upperArmR)
        .Field("_lowerArmR", &RagdollController::_lowerArmR)
        .Field("_upperLegL", &RagdollController::_upperLegL)
        .Field("_lowerLegL", &RagdollController::_lowerLegL)
        .Field("_upperLegR", &RagdollController::_upperLegR)
        .Field("_lowerLegR", &RagdollController::_lowerLegR)
        .Field("_state", &RagdollController::_state)
        .Field("_mode", &RagdollController::_mode)
        .Field("_totalMass", &RagdollController::_totalMass)
        .Field("_settleSpeed", &RagdollController::_settleSpeed)
        .Field("_settleTime", &RagdollController::_settleTime)
        .Field("_maxSettleTime", &RagdollController::_maxSettleTime);
}

}  // namespace hh
