/*
 * Turns the parsed configuration document into ReadXML's fields, and separately works out the menu
 * advert it offers. ReadConfigFields passes Reader one lambda per step; the lambda fetches
 * elements and typed attributes through Reader and writes the fields itself. A lookup that fails
 * records its reason in the shared report and returns empty, the lambda then returns false, and
 * Reader skips the steps that follow. Fields are written as they are read and nothing is rolled
 * back, so a step that stops halfway leaves its first fields changed. readMenuAdOffer does not use
 * Reader or the report: it returns its own reason when there is no advert.
 */
#include "game/remoteconfig/config_document.hpp"

#include <charconv>
#include <cmath>
#include <unordered_set>

#include "engine/core/json.hpp"
#include "engine/net/url_text.hpp"
#include "game/remoteconfig/package_ids.hpp"
#include "game/remoteconfig/read_xml.hpp"

namespace {

std::string_view trimmed(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes no leading "+"; a "+" must be followed by the number itself.
std::string_view unsigned_(std::string_view s) {
    // "+5" becomes "5", while "+-5" and "++5" keep their plus so that from_chars refuses them;
    // stripping it blindly would read "+-5" as -5. A lone "+" also stays and is refused.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

std::string shown(std::string_view text) {
    return rh::jsonQuote(rh::printable(text));
}

// {2, 5, 9} gives "[2, 5, 9]" and an empty list "[]", the same text step 9 reports for the cleared
// lists.
std::string listText(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ", ") + std::to_string(v);
    return "[" + out + "]";
}

// Steps through the document; the first failure is kept and ends the reading.
class Reader {
  public:
    // Keeps a reference to the report and a handle into the document, so both must outlive the
    // Reader. The root handle is null when the document has no gameconfigs element.
    Reader(const pugi::xml_document& doc, ConfigReadReport& report)
        : root_(configRoot(doc)), report_(report) {}

    // Runs one step; false when it failed (and every later one is skipped).
    template <class Fn>
    bool step(int number, std::string source, Fn&& body) {
        // The steps run in number order and stop at the first failure, so the size of the steps
        // list is also the number of the last completed step; ConfigReadReport::completed relies
        // on that. Adding or moving a step must keep the numbers without gaps.
        if (report_.stoppedAt) return false;
        step_ = {number, std::move(source), {}};
        if (!body()) {
            report_.stoppedAt = number;
            return false;
        }
        // Reached by a completed step alone: the fields a failed step had noted are dropped from
        // the report, though the values it assigned stay in ReadXML.
        report_.steps.push_back(std::move(step_));
        return true;
    }

    // Notes a field's text for the report and nothing more; the calling step assigns the real
    // field.
    void set(std::string name, std::string value) {
        step_.fields.emplace_back(std::move(name), std::move(value));
    }

    pugi::xml_node root() const { return root_; }

    // The first element of that name under the root; a failure when there is none.
    pugi::xml_node element(const char* name) {
        pugi::xml_node e = root_ ? root_.child(name) : pugi::xml_node();
        if (!e) {
            // A missing child is reported at the position of the root, a missing root without any
            // position (offset -1).
            if (!root_)
                fail("the document has no root element gameconfigs", {});
            else
                fail(std::string("no element gameconfigs/") + name, root_);
        }
        return e;
    }
    std::optional<std::string> text(pugi::xml_node e, const char* attribute) {
        pugi::xml_attribute a = e.attribute(attribute);
        // Absence is the failure, not emptiness: an attribute written as "" gives an empty string
        // and the step goes on.
        if (!a) {
            fail(std::string(e.name()) + " has no attribute " + attribute, e);
            return std::nullopt;
        }
        return std::string(a.value());
    }
    std::optional<int> integer(pugi::xml_node e, const char* attribute) {
        auto t = text(e, attribute);
        if (!t) return std::nullopt;
        // When the attribute is missing, text has already recorded the reason; here a second
        // reason is recorded for text that is present but does not parse.
        auto v = parseConfigInt(*t);
        if (!v)
            fail(std::string(e.name()) + " " + attribute + " " + shown(*t) +
                     " is not a whole number",
                 e);
        return v;
    }
    std::optional<float> number(pugi::xml_node e, const char* attribute) {
        auto t = text(e, attribute);
        if (!t) return std::nullopt;
        auto v = parseConfigFloat(*t);
        if (!v)
            fail(std::string(e.name()) + " " + attribute + " " + shown(*t) + " is not a number", e);
        return v;
    }
    // "2_5_9" appended to `out` number by number.
    bool levels(pugi::xml_node e, const char* attribute, std::vector<int>& out) {
        auto t = text(e, attribute);
        if (!t) return false;
        std::string_view rest = *t;
        // For "2_5_9" the first round finds the cut at 1, reads "2" and leaves "5_9"; the last
        // round finds no cut, reads "9" and returns. An empty part is not a number, so "", "2_"
        // and "2__5" all fail.
        while (true) {
            std::size_t cut = rest.find('_');
            std::string_view part = rest.substr(0, cut);
            auto v = parseConfigInt(part);
            if (!v) {
                fail(std::string(e.name()) + " " + attribute + " " + shown(part) +
                         " is not a whole number",
                     e);
                return false;
            }
            // Appended at once, so the numbers before a bad part remain in `out`: "3_x" fails but
            // leaves 3 there.
            out.push_back(*v);
            if (cut == std::string_view::npos) return true;
            rest.remove_prefix(cut + 1);
        }
    }
    // Records the reason without stopping anything; the step ends because its body returns false
    // afterwards, so a caller of fail must return false too.
    void fail(std::string why, pugi::xml_node at) {
        report_.error = std::move(why);
        report_.errorOffset = at ? at.offset_debug() : -1;
    }
    void warn(std::string text) { report_.warnings.push_back(std::move(text)); }

  private:
    pugi::xml_node root_;
    ConfigReadReport& report_;
    ConfigStep step_;
};

// Every element of that name in the document, in document order (nesting does not matter).
template <class Fn>
void forEachElement(const pugi::xml_document& doc, const char* name, Fn&& fn) {
    // Visits parents before children without recursion, so deep nesting costs no stack. After a
    // leaf it climbs to the nearest ancestor with a next sibling; climbing past the document node
    // makes n null and ends the loop. The walk continues from n after fn returns, so fn must not
    // remove that node.
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element && std::string_view(n.name()) == name) fn(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
}

}  // namespace

pugi::xml_node configRoot(const pugi::xml_document& doc) {
    return doc.child("gameconfigs");
}

std::optional<int> parseConfigInt(std::string_view text) {
    std::string_view s = unsigned_(trimmed(text));
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole trimmed text must be used up: " +7 " gives 7, but "12px", "3.5" and empty text are
    // refused, as is a number too large for int.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> parseConfigFloat(std::string_view text) {
    std::string_view s = unsigned_(trimmed(text));
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also accepts "inf" and "nan", which is why finiteness is checked on top of the
    // tests parseConfigInt makes. "1e3" is accepted and gives 1000.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

int lineAt(std::string_view text, std::ptrdiff_t offset) {
    // An offset equal to the size is still inside, so the end of the text has a line. The -1 of a
    // report without a position gives 0.
    if (offset < 0 || static_cast<std::size_t>(offset) > text.size()) return 0;
    int line = 1;
    for (std::ptrdiff_t i = 0; i < offset; ++i)
        if (text[static_cast<std::size_t>(i)] == '\n') ++line;
    return line;
}

ConfigReadReport ReadConfigFields(const pugi::xml_document& doc, ReadXML& x) {
    ConfigReadReport report;
    Reader r(doc, report);

    r.step(1, "gdetails/st", [&] {
        pugi::xml_node e = r.element("gdetails");
        auto st = e ? r.text(e, "st") : std::nullopt;
        if (!st) return false;
        // In "a_b_c" the cuts are at 1 and 3, so the fields become "a" and "b" (length 3 - 1 - 1)
        // and the rest is ignored; "a_b" has no second cut and the second field runs to the end.
        // Without any "_" neither field is touched.
        std::size_t first = st->find('_');
        if (first == std::string::npos) {
            r.fail("gdetails st " + shown(*st) + " has no '_'", e);
            return false;
        }
        std::size_t second = st->find('_', first + 1);
        x.otherAdsPlacementsInfo = st->substr(0, first);
        x.admobPlacementsInfo = st->substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        r.set("otherAdsPlacementsInfo", shown(x.otherAdsPlacementsInfo));
        r.set("admobPlacementsInfo", shown(x.admobPlacementsInfo));
        return true;
    });
    r.step(2, "MainMoreGames/linkto", [&] {
        pugi::xml_node e = r.element("MainMoreGames");
        auto v = e ? r.text(e, "linkto") : std::nullopt;
        if (!v) return false;
        x.moreGamesPackage = *v;
        r.set("moreGamesPackage", shown(*v));
        return true;
    });
    r.step(3, "moregamepngs/FolderLocation", [&] {
        pugi::xml_node e = r.element("moregamepngs");
        auto v = e ? r.text(e, "FolderLocation") : std::nullopt;
        if (!v) return false;
        x.moreGamesPopupImageLocation = *v;
        r.set("moreGamesPopupImageLocation", shown(*v));
        return true;
    });
    r.step(4, "moregame", [&] {
        // Cleared first, so a repeated reading does not pile up entries. A document with no
        // moregame element completes the step with an empty list.
        x.moreGamesPopupBundleIdsValues.clear();
        std::unordered_set<std::string> seen;  // a document may list tens of thousands
        bool ok = true;
        forEachElement(doc, "moregame", [&](pugi::xml_node e) {
            // forEachElement cannot be ended early, so after a failure this flag turns the
            // remaining calls into no-ops and the first error is kept.
            if (!ok) return;
            auto id = r.text(e, "packageID");
            // The coins are parsed before the id is judged, so an unreadable downloadcoins stops
            // the reading even on an entry that would have been skipped for its id or as a
            // duplicate.
            auto coins = id ? r.integer(e, "downloadcoins") : std::nullopt;
            if (!coins) {
                ok = false;
                return;
            }
            if (!isReverseDomainId(*id)) {
                r.warn("moregame packageID " + shown(*id) +
                       " is not a package id; the entry is skipped");
                return;
            }
            // The set finds duplicates quickly while the vector keeps document order. With "a.b"
            // listed at 10 and later at 20 coins, 10 stays.
            if (!seen.insert(*id).second) return;  // the first entry of a package counts
            x.moreGamesPopupBundleIdsValues.emplace_back(*id, *coins);
        });
        std::string list;
        for (const auto& [id, coins] : x.moreGamesPopupBundleIdsValues) {
            if (!list.empty()) list += ", ";
            list.append(id).append(" = ").append(std::to_string(coins));
        }
        r.set("moreGamesPopupBundleIdsValues", "{" + list + "}");
        return ok;
    });
    r.step(5, "gdetails/lcaddelay, lfaddelay", [&] {
        pugi::xml_node e = r.element("gdetails");
        auto complete = e ? r.number(e, "lcaddelay") : std::nullopt;
        if (!complete) return false;
        // Assigned before lfaddelay is looked at: if that one is missing or bad, this new delay
        // stays and levelFailAdDelay keeps its old value.
        x.levelCompleteAdDelay = *complete;
        r.set("levelCompleteAdDelay", rh::jsonNumber(*complete));
        auto fail = r.number(e, "lfaddelay");
        if (!fail) return false;
        x.levelFailAdDelay = *fail;
        r.set("levelFailAdDelay", rh::jsonNumber(*fail));
        return true;
    });
    // Chosen outside the step because the step's source text names it as well. The attribute for
    // the other orientation is not looked at and may be missing.
    const char* exitAttribute = x.isPortraitGame ? "exitport" : "exitland";
    r.step(6, std::string("mg/") + exitAttribute, [&] {
        pugi::xml_node e = r.element("mg");
        auto v = e ? r.text(e, exitAttribute) : std::nullopt;
        if (!v) return false;
        x.exitPageUrl = *v;
        r.set("exitPageUrl", shown(*v));
        return true;
    });
    r.step(7, "gdetails/adtoaddelay", [&] {
        pugi::xml_node e = r.element("gdetails");
        auto v = e ? r.integer(e, "adtoaddelay") : std::nullopt;
        if (!v) return false;
        x.adtoAdDelay = *v;
        r.set("adtoAdDelay", std::to_string(*v));
        return true;
    });
    r.step(8, "share", [&] {
        pugi::xml_node e = r.element("share");
        auto fb = e ? r.text(e, "urlFB") : std::nullopt;
        if (!fb) return false;
        x.shareFBUrl = *fb;
        r.set("shareFBUrl", shown(*fb));
        auto icon = r.text(e, "urlICON");
        if (!icon) return false;
        x.shareIconUrl = *icon;
        r.set("shareIconUrl", shown(*icon));
        // urlgplus and urlTW are optional: without them the fields keep their values and the
        // report does not mention them.
        if (pugi::xml_attribute a = e.attribute("urlgplus")) {
            x.shareGPlusUrl = a.value();
            r.set("shareGPlusUrl", shown(x.shareGPlusUrl));
        }
        if (pugi::xml_attribute a = e.attribute("urlTW")) {
            x.shareTwitterUrl = a.value();
            r.set("shareTwitterUrl", shown(x.shareTwitterUrl));
        }
        pugi::xml_attribute wa = e.attribute("urlWA");
        // Falls back to the urlFB address read above in this step. An urlWA that is present but
        // empty counts as given and leaves the field empty.
        x.shareWhatsappUrl = wa ? std::string(wa.value()) : x.shareFBUrl;
        r.set("shareWhatsappUrl", shown(x.shareWhatsappUrl));
        return true;
    });
    r.step(9, "(new level lists)", [&] {
        // Must run before steps 10 and 11, which append to these lists or, when their element is
        // absent, leave them as they are. A reading stopped earlier does not get here and keeps
        // the old lists.
        x.rateLevels.clear();
        x.shareLevels.clear();
        r.set("rateLevels", "[]");
        r.set("shareLevels", "[]");
        return true;
    });
    // The rate and share popups: optional elements, complete when present.
    auto popup = [&](const char* element, const char* msg, const char* coins,
                     std::vector<int>& levels, std::string& message, int& bonus,
                     const char* levelsName, const char* messageName, const char* bonusName) {
        // Looked up directly because Reader::element would record an absent popup as a failure.
        // When it is absent, the message and bonus keep their values.
        pugi::xml_node e = r.root() ? r.root().child(element) : pugi::xml_node();
        if (!e) {
            r.set(levelsName, "[] (no " + std::string(element) + ")");
            return true;
        }
        // Fills the ReadXML list itself, so a bad levelNums can leave part of it there with the
        // message and bonus unchanged.
        if (!r.levels(e, "levelNums", levels)) return false;
        r.set(levelsName, listText(levels));
        auto m = r.text(e, msg);
        if (!m) return false;
        message = *m;
        r.set(messageName, shown(*m));
        auto c = r.integer(e, coins);
        if (!c) return false;
        bonus = *c;
        r.set(bonusName, std::to_string(*c));
        return true;
    };
    r.step(10, "ratepopup", [&] {
        return popup("ratepopup", "ratemsg", "ratecoins", x.rateLevels, x.rateMessage, x.rateBonus,
                     "rateLevels", "rateMessage", "rateBonus");
    });
    r.step(11, "sharepopup", [&] {
        return popup("sharepopup", "sharemsg", "sharecoins", x.shareLevels, x.shareMessage,
                     x.shareBonus, "shareLevels", "shareMessage", "shareBonus");
    });
    r.step(12, "adpref/topVideo", [&] {
        pugi::xml_node e = r.element("adpref");
        auto v = e ? r.text(e, "topVideo") : std::nullopt;
        if (!v) return false;
        // Exactly "1" means true; other text, " 1" and "true" included, means false and is not a
        // failure.
        x.isPrismVideoOnTop = *v == "1";
        r.set("isPrismVideoOnTop", x.isPrismVideoOnTop ? "true" : "false");
        return true;
    });
    return report;
}

MenuAdOffer readMenuAdOffer(const pugi::xml_document& doc, bool portrait) {
    MenuAdOffer offer;
    // Marks the offer as refused but keeps what was read so far, so a caller must test `wanted`
    // before using the addresses.
    auto refuse = [&](std::string why, bool fault) {
        offer.why = std::move(why);
        offer.documentFault = fault;
        return offer;
    };
    pugi::xml_node root = configRoot(doc);
    pugi::xml_node mpad = root ? root.child("mpad") : pugi::xml_node();
    if (!mpad) return refuse("the document has no mpad element", false);
    pugi::xml_attribute need = mpad.attribute("need");
    // Taken before the check that the attribute exists, which works because pugixml gives "" for a
    // missing one. Case and outer spaces are ignored: " True " counts as "true".
    std::string needText(trimmed(need.value()));
    for (char& c : needText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!need) return refuse("mpad has no attribute need", true);
    // Anything but "true" is the document declining an advert, so it is no fault, unlike a missing
    // need.
    if (needText != "true") return refuse("mpad need is " + shown(need.value()), false);

    const char* image = portrait ? "img1" : "img2";
    pugi::xml_attribute img = mpad.attribute(image);
    pugi::xml_attribute link = mpad.attribute("linkto");
    if (!img) return refuse(std::string("mpad has no attribute ") + image, true);
    if (!link) return refuse("mpad has no attribute linkto", true);
    offer.imageUrl = img.value();
    offer.marketUrl = link.value();
    // Left unset when absent, so ShowMenuAd can tell "no version given" from an empty one and keep
    // its own.
    if (pugi::xml_attribute v = mpad.attribute("version")) offer.version = v.value();

    // The package id runs from the first "=" to the next "&", or to the end without one.
    std::string_view l = offer.marketUrl;
    std::size_t eq = l.find('=');
    if (eq == std::string_view::npos)
        return refuse("mpad linkto " + shown(l) + " has no '=' before the package id", true);
    // "x?id=com.a.b&r=1" gives "com.a.b". The view points into offer.marketUrl, which must not
    // change before the id is copied.
    std::string_view id = l.substr(eq + 1);
    id = id.substr(0, id.find('&'));
    // ShowMenuAd builds the name of the picture file from this id, so text that is not a package
    // id is refused here.
    if (!isReverseDomainId(id))
        return refuse("mpad linkto package id " + shown(id) + " is not a package id", true);
    offer.packageId = id;
    offer.wanted = true;
    return offer;
}
