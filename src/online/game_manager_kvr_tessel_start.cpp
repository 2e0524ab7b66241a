// The online race's start: every client's own car, the master's CPU cars, the wait for every
// human car and the hand-over of the cars to the race session.
#include <algorithm>
#include <string>

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "ai/triggers_ai.hpp"
#include "frontend/menu_manager.hpp"
#include "input/init_mobile_inputs.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"
#include "platform/ui/text.hpp"
#include "race/cam_follow.hpp"
#include "race/countdown.hpp"
#include "race/game_manager.hpp"
#include "race/inventory_car.hpp"
#include "race/lap_counter.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

namespace {

constexpr int kRaceViewPage = 5;

// Slots count from 0 and the scene's names from 1: slot 0 is "Start_Position_01". The zero is a
// fixed part of the name, not padding.
std::string startPositionName(int slot) { return "Start_Position_0" + std::to_string(slot + 1); }

// The car's networked child: the object that carries its network view.
SceneObject* networkedChild(const SceneObject& car) {
    auto* view = car.getInChildren<net::NetworkView>(true);
    return view ? &view->object() : nullptr;
}

net::NetworkView* viewOf(const SceneObject& car) { return car.getInChildren<net::NetworkView>(true); }

// Tests the enabled state, not the presence of the component, since a human's car may carry a
// switched-off CarAI.
bool cpuDriven(const SceneObject& car) {
    const auto* ai = car.get<CarAI>();
    return ai && ai->enabled();
}

// Does nothing for a car without a CarAI.
void setCpuDriver(SceneObject& car, bool on) {
    if (auto* ai = car.get<CarAI>()) ai->setEnabled(on);
}

// Template k of car list `list` of the roster's car data, or nullptr.
const SceneObject* rosterCar(const carListQXN_KVR& roster, int list, int k) {
    if (!roster.inventoryCar) return nullptr;
    const auto& lists = roster.inventoryCar->inventoryItem;
    // Both indices are checked here, so callers may pass a slot of -1 or a selection that the list
    // does not have and get nullptr.
    if (list < 0 || list >= static_cast<int>(lists.size())) return nullptr;
    const auto& cars = lists[static_cast<std::size_t>(list)].Cars;
    if (k < 0 || k >= static_cast<int>(cars.size())) return nullptr;
    return cars[static_cast<std::size_t>(k)].get();
}

void hide(const Ref<SceneObject>& object) {
    if (object) object->setActive(false);
}

void hide(const Ref<ui::Text>& text) {
    if (text) text->object().setActive(false);
}

}  // namespace

// Gives -1 without a session or for an actor who is not in the room, so callers must be ready for
// a slot that does not exist. In the fallback, actors 2, 5 and 7 get the slots 0, 1 and 2.
int GameManager_KVR_Tessel::playerSlot(int actor) const {
    auto* session = engine().service<net::NetSession>();
    if (!session) return -1;
    const int number = session->client().playerNumber(actor);
    if (number >= 0) return number;
    // Not numbered yet: the player's place in the room's list, sorted by actor on every client.
    const auto& players = session->client().players();
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].actor == actor) return static_cast<int>(i);
    return -1;
}

// Starts from -1, so that with no players the first free slot, one past the result, is 0.
int GameManager_KVR_Tessel::lastHumanSlot() const {
    auto* session = engine().service<net::NetSession>();
    int last = -1;
    if (session)
        for (const net::Player& p : session->client().players()) last = std::max(last, playerSlot(p.actor));
    return last;
}

void GameManager_KVR_Tessel::KVR_Start() {
    // The flag is raised only after these checks have passed, so a call that comes too early,
    // before the room is joined, can simply be repeated.
    if (started_ || leaving_) return;
    auto* session = engine().service<net::NetSession>();
    if (!session || !session->client().inRoom()) return;
    // Raised before any car is created: a second call would otherwise give this client another
    // networked car.
    started_ = true;
    createOwnCar();
    if (session->client().isMasterClient()) createCpuCars();

    auto manager = scene().find("Game_Manager");
    auto* race = manager ? manager->get<Game_Manager>() : nullptr;
    if (race && race->countdown) race->countdown->b_ActivateCountdown = true;
    if (auto group = scene().find("Grp_Disable_Online")) group->setActive(false);
    // The cars of the other clients arrive in their own time, so the rest of the start continues
    // in a sequence that polls for them.
    startSequence("AllCarAreInstantiated", AllCarAreInstantiated());
}

// Relies on KVR_Start having checked the session. Each client creates just its own car, and the
// network session makes it known to the others.
void GameManager_KVR_Tessel::createOwnCar() {
    auto* session = engine().service<net::NetSession>();
    const int p = playerSlot(session->client().localActor());
    auto start = scene().find(startPositionName(p));
    log().info("GetPlayerNumber: " + std::to_string(p));
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    // The slot serves twice: as the grid position and as the number of the car list, in which
    // selectedCar picks the template.
    const SceneObject* source = roster ? rosterCar(*roster, p, roster->selectedCar) : nullptr;
    if (!source || !start) {
        log().error("KVR Creator : no car or no " + startPositionName(p) + " for player number " + std::to_string(p));
        // Leaving without a car has an effect on the whole room: AllCarAreInstantiated waits for
        // as many human cars as there are players.
        return;
    }
    const Vec3 at = start->transform().position() + Vec3{0, Game_Manager::kStartHeight, 0};
    // Networked objects are created by name, so the template found in the roster supplies its name
    // and is not copied directly.
    Ref<SceneObject> car = session->instantiate(source->name(), at, start->transform().rotation());
    if (!car) return;
    SceneObject* follow = scene().find("P1_Cam").get();
    // The camera object goes by one of two names, tried in this order; without either, the car is
    // still created and just no camera is attached.
    if (!follow) follow = scene().find("Cam_P1").get();
    if (auto* camera = follow ? follow->get<Cam_Follow>() : nullptr)
        if (auto* controller = car->get<CarController>()) camera->InitCamera(*controller, false);
}

void GameManager_KVR_Tessel::createCpuCars() {
    auto* session = engine().service<net::NetSession>();
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    if (!roster) return;
    const int players = static_cast<int>(session->client().players().size());
    log().info("How many Players: " + std::to_string(players));
    // The free slots after the humans': player numbers may leave a gap when a player left.
    const int first = std::max(players, lastHumanSlot() + 1);
    int considered = 0;
    // The CPU limit counts slots tried, not cars created. With first = 4, maxPlayerByRoom = 8 and
    // maxCPU = 3 the slots 4, 5 and 6 are tried, and one skipped for lack of a start position or
    // template is not made up for by slot 7.
    for (int i = first; i < roster->maxPlayerByRoom && considered < roster->maxCPU; ++i, ++considered) {
        auto start = scene().find(startPositionName(i));
        const int count = roster->carCount(i);
        const SceneObject* source = count > 0 ? rosterCar(*roster, i, random().range(0, count - 1)) : nullptr;
        if (!start || !source) continue;
        const Vec3 at = start->transform().position() + Vec3{0, Game_Manager::kStartHeight, 0};
        Ref<SceneObject> car = session->instantiate(source->name(), at, start->transform().rotation());
        auto* controller = car ? car->get<CarController>() : nullptr;
        if (!controller) continue;
        const std::string name = std::to_string(i + 1);
        // The name carries the grid number, "5" for slot 4. handCarsToRaceSession reads it back
        // from there, so it must stay a plain number.
        car->setName(name);
        // Switching the driver on is also what keeps this car out of the human list in
        // checkIFALLCarsInstatiated.
        setCpuDriver(*car, true);
        controller->playerNumber = i + 1;
        // Listed here directly because the announcement below goes to the other clients only; they
        // fill their own list in checkIFALLCarsInstatiated.
        tmpCarAIList.push_back(controller);
        // The view identifier is what the other clients recognise the car by; the name goes along
        // so that it has the same grid number there.
        if (auto* view = viewOf(*car); view && get<net::NetworkView>())
            get<net::NetworkView>()->rpc("carUsingAI", net::CallTarget::Others, {std::to_string(view->viewId), name});
    }
}

// Polled until it returns true, so each call must be repeatable: the human lists are rebuilt from
// scratch, while the CPU list is kept and guarded against duplicates.
bool GameManager_KVR_Tessel::checkIFALLCarsInstatiated() {
    tmpCarList.clear();
    tmpCarNickNameList.clear();
    tmpTesselManagerList.clear();
    tmpCarRaceEndedList.clear();
    // The CPU cars the master announced first, so that none of them is taken for a human's.
    for (const auto& ref : scene().findAllWithTag("Car")) {
        SceneObject* child = ref ? networkedChild(*ref) : nullptr;
        auto* view = ref ? viewOf(*ref) : nullptr;
        auto* controller = ref ? ref->get<CarController>() : nullptr;
        if (!child || !view || !controller) continue;
        for (std::size_t k = 0; k < carUsingAIList.size() && k < carUsingAINameList.size(); ++k) {
            // An announced car that does not exist here yet matches nothing and is picked up by a
            // later poll.
            if (carUsingAIList[k] != view->viewId) continue;
            setCpuDriver(*ref, true);
            ref->setName(carUsingAINameList[k]);
            // The same car is found again on each poll, and a second entry would count it twice in
            // HowManyCarsInCurrentRace.
            if (std::find(tmpCarAIList.begin(), tmpCarAIList.end(), controller) == tmpCarAIList.end())
                tmpCarAIList.push_back(controller);
        }
    }
    for (const auto& ref : scene().findAllWithTag("Car")) {
        SceneObject* child = ref ? networkedChild(*ref) : nullptr;
        auto* controller = ref ? ref->get<CarController>() : nullptr;
        if (!child || !controller || cpuDriven(*ref)) continue;
        // The four lists are filled together, so one index means the same car in each of them.
        tmpCarList.push_back(controller);
        tmpCarRaceEndedList.push_back(false);
        // viewOf needs no check here: networkedChild found the same view a few lines above, or the
        // car would have been skipped.
        tmpCarNickNameList.push_back(nickNameOf(viewOf(*ref)->ownerActor()));
        tmpTesselManagerList.push_back(*child);
    }
    auto* session = engine().service<net::NetSession>();
    // Compared with the players now in the room, so the target drops when somebody leaves during
    // the wait.
    return session && tmpCarList.size() == session->client().players().size();
}

// The order matters: first the wait, then the numbering of the human cars, then the hand-over,
// which takes each car's place from its name.
Sequence GameManager_KVR_Tessel::AllCarAreInstantiated() {
    co_await until([this] { return checkIFALLCarsInstatiated(); });
    log().info("tmpCarList: " + std::to_string(tmpCarList.size()));
    // A human car is numbered by its owner's player number, so the slot is the same on
    // every client and never lies past the grid, whatever the actor numbers are.
    for (std::size_t i = 0; i < tmpCarList.size(); ++i) {
        CarController* car = tmpCarList[i].get();
        if (!car || !tmpTesselManagerList[i] || cpuDriven(car->object())) continue;
        // Slots start at 0 and car numbers at 1, so the player in slot 0 drives car "1".
        const int number = playerSlot(viewOf(car->object())->ownerActor()) + 1;
        car->object().setName(std::to_string(number));
        car->playerNumber = number;
    }
    handCarsToRaceSession();
    if (auto* store = carListQXN_KVR::instance.get())
        store->HowManyCarsInCurrentRace = static_cast<int>(tmpCarList.size() + tmpCarAIList.size());

    for (auto& cpu : tmpCarAIList) {
        if (!cpu) continue;
        // Set for CPU cars alone; the path followers are refreshed for both kinds, here and in the
        // loop below.
        cpu->onlineNoFakeRotation = true;
        if (auto* follow = cpu->get<CarPathFollow>()) follow->MultiplayerUpdateCarFollowtarget();
    }
    for (auto& human : tmpCarList)
        if (human)
            if (auto* follow = human->get<CarPathFollow>()) follow->MultiplayerUpdateCarFollowtarget();

    // The touch layer drives this client's own car.
    if (const carListQXN_KVR* roster = carListQXN_KVR::instance.get())
        if (CarController* mine = carOf(roster->playerNameThisComputer))
            if (auto canvas = scene().find("Canvas_MobileButtons"))
                if (auto* mobile = canvas->get<InitMobileInputs>()) mobile->F_InitMobileButtons(mine->object());

    auto manager = scene().find("Game_Manager");
    // The race view comes last, after the cars have been numbered and handed over.
    if (auto* race = manager ? manager->get<Game_Manager>() : nullptr; race && race->canvas_MainMenu)
        race->canvas_MainMenu->GoToOtherPageWithHisNumber(kRaceViewPage);
}

// Car number n goes to index n - 1 of the race's list, so number 3 lands at index 2. Numbers
// without a car keep an empty reference, and anyone walking the list has to expect those gaps.
void GameManager_KVR_Tessel::handCarsToRaceSession() {
    auto manager = scene().find("Game_Manager");
    auto* race = manager ? manager->get<Game_Manager>() : nullptr;
    if (!race) return;
    // Clamped at 0 because a negative count, converted to size_t, would ask for an enormous list.
    race->list_Cars.assign(static_cast<std::size_t>(std::max(race->howManyCarsInRace, 0)), {});
    auto place = [&](CarController& car, int number) {
        // Set before the range check, so a car outside the grid still has its number although it
        // is missing from the list.
        car.playerNumber = number;
        if (number < 1 || number > static_cast<int>(race->list_Cars.size())) {
            log().warning("KVR Creator : car " + car.object().name() + " has number " + std::to_string(number) +
                          ", outside the race's grid");
            return;
        }
        race->list_Cars[static_cast<std::size_t>(number - 1)] = car;
    };
    // The number comes from the object's name. A name that does not start with digits gives 0,
    // which place() rejects with a warning.
    for (auto& human : tmpCarList)
        if (human) place(*human, std::atoi(human->object().name().c_str()));
    // createCpuCars chooses slots past the last human one, so these cars have places of their own.
    for (auto& cpu : tmpCarAIList)
        if (cpu) place(*cpu, std::atoi(cpu->object().name().c_str()));

    // Comes after the list has been filled. The second player's displays are hidden here and
    // below, as one client drives one car.
    if (auto line = scene().find("StartLine_lapCounter")) {
        if (auto* lapCounter = line->get<LapCounter>()) {
            lapCounter->Online_InitLapCOunter();
            hide(lapCounter->Txt_P2);
            hide(lapCounter->Txt_P2_Lap);
            hide(lapCounter->Txt_Timer);
            // The clock's own backdrop goes with it, or the race view keeps an empty box.
            if (lapCounter->Txt_Timer)
                if (SceneObject* panel = lapCounter->Txt_Timer->object().parent(); panel && panel->children().size() == 1)
                    panel->setActive(false);
        }
    }
    hide(race->Player2Position);
    hide(race->Player2PositionPart2);
    hide(race->Player2LapCounter);
    // The CPU drivers' trigger volumes read the race's cars, as in an offline race.
    for (const auto& ref : scene().findAllWithTag("TriggerAI"))
        if (auto* trigger = ref ? ref->get<TriggersAI>() : nullptr) trigger->InitTriggersAI(race->list_Cars);
    // Raised last, when the car list, the lap counter and the triggers have been set up; moving it
    // up would report the race ready with a half-filled list.
    race->b_initDone = true;
}

}  // namespace tarmac
