#include "game/flow/Player.h"

#include "framework/Events.h"
#include "game/common/LevelBuilder.h"
#include "game/common/Names.h"
#include "game/common/RunLeftovers.h"
#include "game/common/UI.h"
#include "game/flow/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/pool/ObjectPool.h"
#include "platform/tween/Tweens.h"

using Torvane::Events;

void Player::Awake() {
    engine::Application::SetTargetFrameRate(60);
    _player = this;
    _brokenPartsLocalPositions.clear();
    for (const auto& part : brokenParts)
        _brokenPartsLocalPositions.push_back(part ? part->GetTransform().LocalPosition()
                                                  : engine::Vector3::Zero());
    Events::GamePreReset += {this, &Player::OnGamePreReset};
    Events::GameStart += {this, &Player::OnGameStarted};
}

void Player::OnDestroy() {
    Base::OnDestroy();
    Events::GamePreReset -= {this, &Player::OnGamePreReset};
    Events::GameStart -= {this, &Player::OnGameStarted};
}

void Player::Update() {
    if (!GameManager::IsRunning()) return;
    SetPositionZ(GetPositionZ() + speed * engine::Time::DeltaTime());
}

void Player::GameOver(BreakCause cause) {
    if (_isBroken) return;
    _isBroken = true;
    _cause = cause;
    Events::PlayerBroken.Call();
}

void Player::LateLoadMap() {
    if (LevelBuilder* loader = LevelBuilder::current.Get())
        loader->LoadMap();
    else
        engine::Debug::LogError("no LevelLoader in the scene: the level was not laid out");
}

void Player::EndLastRun() {
    // The last run's timers finish now: what they do (a cool-down over, an effect given back)
    // is what the new level expects anyway.
    if (engine::GameObject* temp = engine::GameObject::Find(names::Temp))
        engine::Tweens::KillTarget(temp->GetTransform(), true);
    // Its motions of the runner, the tower and the effects stop; the level load puts them back.
    runner::StopTweensIn(GetGameObject(), _tweenTargets);
    runner::ReturnLentBelow(GetTransform(), _lent);
    if (engine::GameObject* shots = engine::GameObject::Find(names::Bullets))
        runner::DestroyChildren(shots->GetTransform());
}

void Player::OnGameStarted() {
    SetRotation(engine::Vector3::Zero());
    if (UI* ui = UI::In())
        if (engine::RichText* score = ui->txtScore.Get()) score->SetText("0");
}

void Player::OnGamePreReset() {
    _isBroken = false;
    EndLastRun();
    engine::GameObject::FindGameObjectsWithTag(names::ConfettiTag, _confetti);
    for (engine::GameObject* confetti : _confetti)
        confetti->SetActive(false);
    _confetti.clear();
    // Every active tile two levels below the pool transform goes back to its pool.
    if (UI* ui = UI::In(); ui && ui->poolTransform) {
        std::vector<engine::Ref<engine::GameObject>>& tiles = _lent;
        tiles.clear();
        engine::Transform& pools = *ui->poolTransform;
        // Room for every pooled tile at once, so a larger level's reset does not grow the list.
        std::size_t pooled = 0;
        for (std::size_t i = 0; i < pools.ChildCount(); ++i)
            pooled += pools.GetChild(i).ChildCount();
        tiles.reserve(pooled);
        for (std::size_t i = 0; i < pools.ChildCount(); ++i) {
            engine::Transform& holder = pools.GetChild(i);
            for (std::size_t k = 0; k < holder.ChildCount(); ++k) {
                engine::GameObject& tile = holder.GetChild(k).GetGameObject();
                if (tile.ActiveInHierarchy()) tiles.emplace_back(tile);
            }
        }
        for (auto& tile : tiles)
            if (tile && tile->ActiveInHierarchy()) engine::ObjectPool::Return(*tile);
    }
    engine::Ref<Player> self(this);
    Invoke("LateLoadMap", 0, [self] {
        if (Player* p = self.Get()) p->LateLoadMap();
    });
    SetPosition(engine::Vector3(0, 0.5f, 0));
}
