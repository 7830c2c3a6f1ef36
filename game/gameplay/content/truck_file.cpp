/*
 * Turns the XML text of the truck file into a list of TruckData, or into a single error line.
 * Loading fetches the text from disk and hands it to the text parser, which walks the root element
 * and then one truck element after another. All reads go through one shared checker object that
 * holds the error state, and the list is handed over only if that state is still good at the end.
 * Rules that span several fields are tested right after the reads they depend on. The ride height
 * is worked out separately, from a finished truck.
 */
#include "game/gameplay/content/truck_file.hpp"

#include <algorithm>
#include <cmath>

#include "game/gameplay/content/checked_xml.hpp"

namespace rh::content {
namespace {

constexpr std::size_t kNameLength = 40;
constexpr std::size_t kMinWheels = 4;
// One cap for both lists: the truck's own wheels and the trailer's are each held to it, while the
// minimum differs.
constexpr std::size_t kMaxWheels = 12;
constexpr std::size_t kMinTrailerWheels = 2;
constexpr double kLocal = 50;  // |x|, |y|, |z| of a truck-local point

// Holds the state of one parse: the checker and the trucks read so far. An instance serves one
// run, because a successful run moves the list out of it.
class TruckParser {
  public:
    explicit TruckParser(std::string_view label) : x_(std::string(label)) {}

    // A failed run may leave some trucks in the list, so the result hangs on ok() alone and a
    // partial list never gets out. The caller may pass null for error if it doesn't want the text.
    std::optional<std::vector<TruckData>> run(std::string_view text, std::string* error) {
        parse(text);
        if (x_.ok()) return std::move(trucks_);
        if (error) *error = x_.error();
        return std::nullopt;
    }

  private:
    // Narrows to the stored type only after x_ has been given the value's limits as doubles.
    static float f(double v) { return static_cast<float>(v); }

    void parse(std::string_view text) {
        // The document owns the tree and the nodes are only handles into it, so it has to outlive
        // every read below. What is kept in trucks_ are plain values and strings, not nodes.
        pugi::xml_document doc;
        pugi::xml_node root = x_.parseRoot(doc, text, "trucks");
        if (!x_.ok()) return;
        x_.onlyAttributes(root, "trucks", {"format"});
        pugi::xml_attribute format = root.attribute("format");
        if (!format) return x_.fail("trucks", "'format' is missing");
        // Compared as text, so with version 1 both "01" and "1.0" are refused. The message quotes
        // at most 20 characters of the value, which keeps the error line short.
        if (std::string_view(format.value()) != std::to_string(kTruckFormatVersion)) {
            return x_.fail("trucks", "'format' must be " + std::to_string(kTruckFormatVersion) +
                                         " (got \"" + std::string(format.value()).substr(0, 20) +
                                         "\")");
        }
        x_.onlyChildren(root, "trucks", {"truck"});
        for (pugi::xml_node t : root.children("truck")) {
            if (!x_.ok()) return;
            // Tested before the read, so a sixth truck is refused by count and readTruck only sees
            // expected numbers 1 to 5.
            if (trucks_.size() == kTruckCount) {
                return x_.fail("trucks",
                               "holds more than " + std::to_string(kTruckCount) + " trucks");
            }
            readTruck(t, static_cast<int>(trucks_.size()) + 1);
        }
        // Only too few trucks can get this far, since the loop stops at one too many. The ok()
        // test keeps this message from being raised over an earlier error.
        if (x_.ok() && trucks_.size() != kTruckCount) {
            x_.fail("trucks", "must hold " + std::to_string(kTruckCount) + " trucks (got " +
                                  std::to_string(trucks_.size()) + ")");
        }
    }

    // Reads one truck and appends it. The reads run on without testing ok() after each one, so
    // every rule that compares values tests it first and doesn't judge the leftovers of a failed
    // read.
    void readTruck(pugi::xml_node n, int expected) {
        std::string w = "truck " + std::to_string(expected);
        x_.onlyAttributes(n, w, {"number", "displayName"});
        x_.onlyChildren(n, w,
                        {"details", "chassis", "engine", "suspension", "wheels", "trailer",
                         "cameraPoint", "fuelPipe", "paint"});
        TruckData t;
        t.number = static_cast<int>(x_.integer(n, w, "number", 1, kTruckCount));
        // The number must match the position, which rules out duplicates, gaps and swaps: a second
        // truck numbered 3 fails because 2 is expected. Callers can therefore use number - 1 as
        // the index.
        if (x_.ok() && t.number != expected) {
            return x_.fail(w, "'number' must be " + std::to_string(expected) +
                                  ": trucks are listed 1 to 5 in order (got " +
                                  std::to_string(t.number) + ")");
        }
        t.displayName = x_.text(n, w, "displayName", kNameLength);

        const std::string wd = w + ": details";
        pugi::xml_node d = x_.child(n, w, "details");
        x_.onlyAttributes(d, wd, {"speed", "gallonsCapacity", "videoToUnlock", "BuyCost"});
        t.details.speed = static_cast<int>(x_.integer(d, wd, "speed", 1, 400));
        t.details.gallonsCapacity =
            static_cast<int>(x_.integer(d, wd, "gallonsCapacity", 1, 10000));
        t.details.videoToUnlock = static_cast<int>(x_.integer(d, wd, "videoToUnlock", 0, 100));
        t.details.BuyCost = static_cast<int>(x_.integer(d, wd, "BuyCost", 0, 100000000));
        // Trucks 1 and 3 have no such rule, so zero is accepted for both their videos and their
        // cost.
        if (x_.ok() && expected == 2 && t.details.videoToUnlock < 1) {
            x_.fail(wd, "'videoToUnlock' must be at least 1: truck 2 unlocks by videos");
        }
        if (x_.ok() && expected >= 4 && t.details.BuyCost < 1) {
            x_.fail(wd, "'BuyCost' must be at least 1: trucks 4 and 5 are bought with coins");
        }

        const std::string wc = w + ": chassis";
        pugi::xml_node c = x_.child(n, w, "chassis");
        x_.onlyAttributes(c, wc, {"mass", "sizeX", "sizeY", "sizeZ", "centerOfMassY"});
        t.mass = f(x_.number(c, wc, "mass", 500, 100000));
        t.chassisSize = size(c, wc);
        t.centerOfMassY = f(x_.number(c, wc, "centerOfMassY", -5, 5));

        const std::string we = w + ": engine";
        pugi::xml_node e = x_.child(n, w, "engine");
        x_.onlyAttributes(e, we, {"force", "brake", "maxSteer", "topSpeed"});
        t.engineForce = f(x_.number(e, we, "force", 100, 1000000));
        t.brakeForce = f(x_.number(e, we, "brake", 0, 1000000));
        t.maxSteer = f(x_.number(e, we, "maxSteer", 1, 60));
        t.topSpeed = f(x_.number(e, we, "topSpeed", 10, 400));
        // The page's speed is a whole number and the engine's may have a fraction. lround takes
        // halves away from zero, so a topSpeed of 89.5 needs a speed of 90. As topSpeed starts at
        // 10, a speed below 10 can't pass either.
        if (x_.ok() && std::lround(t.topSpeed) != t.details.speed) {
            x_.fail(wd, "'speed' must be the engine's topSpeed rounded (" +
                            std::to_string(std::lround(t.topSpeed)) + ", got " +
                            std::to_string(t.details.speed) + ")");
        }

        const std::string ws = w + ": suspension";
        pugi::xml_node s = x_.child(n, w, "suspension");
        x_.onlyAttributes(s, ws,
                          {"stiffness", "damping", "compression", "restLength", "travel",
                           "maxForce", "frictionSlip", "rollInfluence"});
        SuspensionData& sp = t.suspension;
        sp.stiffness = f(x_.number(s, ws, "stiffness", 1, 500));
        sp.damping = f(x_.number(s, ws, "damping", 0.1, 50));
        sp.compression = f(x_.number(s, ws, "compression", 0.1, 50));
        sp.restLength = f(x_.number(s, ws, "restLength", 0.05, 2));
        sp.travel = f(x_.number(s, ws, "travel", 0.01, 2));
        sp.maxForce = f(x_.number(s, ws, "maxForce", 1000, 10000000));
        sp.frictionSlip = f(x_.number(s, ws, "frictionSlip", 0.1, 20));
        sp.rollInfluence = f(x_.number(s, ws, "rollInfluence", 0, 1));

        const std::string ww = w + ": wheels";
        pugi::xml_node wh = x_.child(n, w, "wheels");
        x_.onlyAttributes(wh, ww, {"radius", "width"});
        t.wheelRadius = f(x_.number(wh, ww, "radius", 0.2, 2));
        t.wheelWidth = f(x_.number(wh, ww, "width", 0.1, 2));
        // The list is filled first and judged as a whole afterwards, because the rules on sides,
        // steering and drive need all the wheels.
        t.wheels = wheels(wh, ww, true);
        checkWheels(t.wheels, ww, kMinWheels, true);

        const std::string wt = w + ": trailer";
        pugi::xml_node tr = x_.child(n, w, "trailer");
        x_.onlyAttributes(
            tr, wt,
            {"mass", "sizeX", "sizeY", "sizeZ", "hitchX", "hitchY", "hitchZ", "trailerHitchX",
             "trailerHitchY", "trailerHitchZ", "wheelRadius", "wheelWidth"});
        t.trailer.mass = f(x_.number(tr, wt, "mass", 100, 100000));
        t.trailer.size = size(tr, wt);
        t.trailer.hitch = point(tr, wt, "hitchX", "hitchY", "hitchZ");
        t.trailer.trailerHitch = point(tr, wt, "trailerHitchX", "trailerHitchY", "trailerHitchZ");
        t.trailer.wheelRadius = f(x_.number(tr, wt, "wheelRadius", 0.2, 2));
        t.trailer.wheelWidth = f(x_.number(tr, wt, "wheelWidth", 0.1, 2));
        t.trailer.wheels = wheels(tr, wt, false);
        checkWheels(t.trailer.wheels, wt, kMinTrailerWheels, false);

        t.cameraPoint = localPose(x_.child(n, w, "cameraPoint"), w + ": cameraPoint", {});
        // The pipe has one attribute more than a plain pose, so its name is passed along to be
        // accepted; the value itself is read on the next line.
        t.fuelPipe = localPose(x_.child(n, w, "fuelPipe"), w + ": fuelPipe", "length");
        t.fuelPipeLength = f(x_.number(n.child("fuelPipe"), w + ": fuelPipe", "length", 0.1, 10));

        const std::string wp = w + ": paint";
        pugi::xml_node p = x_.child(n, w, "paint");
        x_.onlyAttributes(p, wp, {"r", "g", "b"});
        t.paint = {f(x_.number(p, wp, "r", 0, 1)), f(x_.number(p, wp, "g", 0, 1)),
                   f(x_.number(p, wp, "b", 0, 1))};
        // Also reached after a failed read; the incomplete truck does no harm, because parse stops
        // at its next ok() test and run then drops the list.
        trucks_.push_back(std::move(t));
    }

    Vec3 size(pugi::xml_node n, const std::string& w) {
        // Braced initialisers are evaluated left to right, so x, y and z are read in that order.
        return {f(x_.number(n, w, "sizeX", 0.5, 30)), f(x_.number(n, w, "sizeY", 0.5, 30)),
                f(x_.number(n, w, "sizeZ", 0.5, 30))};
    }

    Vec3 point(pugi::xml_node n, const std::string& w, const char* ax, const char* ay,
               const char* az) {
        return {f(x_.number(n, w, ax, -kLocal, kLocal)), f(x_.number(n, w, ay, -kLocal, kLocal)),
                f(x_.number(n, w, az, -kLocal, kLocal))};
    }

    // A non-empty extra names one more attribute to accept beside the six of the pose. It is not
    // read here.
    LocalPose localPose(pugi::xml_node n, const std::string& w, std::string_view extra) {
        LocalPose p;
        if (!x_.ok()) return p;
        if (extra.empty())
            x_.onlyAttributes(n, w, {"x", "y", "z", "yaw", "pitch", "roll"});
        else
            x_.onlyAttributes(n, w, {"x", "y", "z", "yaw", "pitch", "roll", extra});
        p.position = point(n, w, "x", "y", "z");
        p.yaw = f(x_.number(n, w, "yaw", -360, 360));
        p.pitch = f(x_.number(n, w, "pitch", -90, 90));
        p.roll = f(x_.number(n, w, "roll", -360, 360));
        return p;
    }

    // With powered false, steer and drive are left out of the accepted attributes and the flags
    // keep their default of false. On an error the wheels read so far are returned, and
    // checkWheels then ignores them.
    std::vector<WheelData> wheels(pugi::xml_node n, const std::string& w, bool powered) {
        std::vector<WheelData> out;
        x_.onlyChildren(n, w, {"wheel"});
        for (pugi::xml_node c : n.children("wheel")) {
            if (!x_.ok()) return out;
            const std::string ww = w + ": wheel " + std::to_string(out.size() + 1);
            // Tested before the wheel is read: twelve wheels pass and the thirteenth fails.
            if (out.size() == kMaxWheels) {
                x_.fail(w, "holds more than " + std::to_string(kMaxWheels) + " wheels");
                return out;
            }
            if (powered)
                x_.onlyAttributes(c, ww, {"x", "y", "z", "steer", "drive"});
            else
                x_.onlyAttributes(c, ww, {"x", "y", "z"});
            WheelData wheel;
            wheel.connection = point(c, ww, "x", "y", "z");
            if (powered) {
                wheel.steer = x_.optionalFlag(c, ww, "steer", false);
                wheel.drive = x_.optionalFlag(c, ww, "drive", false);
            }
            out.push_back(wheel);
        }
        return out;
    }

    void checkWheels(const std::vector<WheelData>& list, const std::string& w, std::size_t min,
                     bool powered) {
        if (!x_.ok()) return;
        if (list.size() < min) {
            return x_.fail(w, "needs at least " + std::to_string(min) + " <wheel>s (got " +
                                  std::to_string(list.size()) + ")");
        }
        const auto any = [&](auto pred) { return std::any_of(list.begin(), list.end(), pred); };
        // A wheel at exactly x = 0 counts for neither side, so four wheels at x = 0, 0, 1 and 1
        // fail for want of a left or right partner.
        if (!any([](const WheelData& x) { return x.connection.x > 0; }) ||
            !any([](const WheelData& x) { return x.connection.x < 0; })) {
            return x_.fail(w, "needs wheels on both sides (x > 0 and x < 0)");
        }
        // Steering and drive are looked for separately, so one wheel with both flags meets both
        // rules.
        if (powered && !any([](const WheelData& x) { return x.steer; })) {
            return x_.fail(w, "needs at least one wheel with steer=\"true\"");
        }
        if (powered && !any([](const WheelData& x) { return x.drive; })) {
            return x_.fail(w, "needs at least one wheel with drive=\"true\"");
        }
    }

    CheckedXml x_;
    // Its size also gives the number expected of the next truck.
    std::vector<TruckData> trucks_;
};

}  // namespace

std::optional<std::vector<TruckData>> parseTrucksText(std::string_view text,
                                                      std::string_view fileLabel,
                                                      std::string* error) {
    return TruckParser(fileLabel).run(text, error);
}

std::optional<std::vector<TruckData>> loadTrucks(const std::filesystem::path& file,
                                                 std::string* error) {
    // Only the file name goes into error lines, without its directory.
    const std::string label = file.filename().string();
    CheckedXml reader(label);
    std::string text;
    // This checker serves the file read alone; the parse below makes its own with the same label.
    if (!reader.readFile(file, text)) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return parseTrucksText(text, label, error);
}

float truckRideHeight(const TruckData& truck) {
    float height = 0;
    for (const WheelData& w : truck.wheels) {
        // Each wheel asks for the height at which it just touches the ground, and the largest
        // wins, which is the wheel mounted lowest. With restLength 0.5 and radius 0.5, connections
        // at y = -0.2 and 0.1 give 1.2 and 0.9, so the result is 1.2. Starting from 0 means an
        // empty wheel list gives 0 and the result is never negative.
        height = std::max(height, truck.suspension.restLength + truck.wheelRadius - w.connection.y);
    }
    return height;
}

}  // namespace rh::content
