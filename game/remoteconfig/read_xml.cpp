#include "game/remoteconfig/read_xml.hpp"

#include "engine/scene/world.hpp"

rh::Sequence ReadXML::LoadXMLData() {
    co_return;
}
void ReadXML::LoadLocalXML() {}
void ReadXML::ReadDataToVariables() {}
bool ReadXML::IsInternetAvailable() const {
    return false;
}
rh::Sequence ReadXML::LoadNextLevel(float) {
    co_return;
}
void ReadXML::ShowMenuAd() {}
void ReadXML::DownloadMenuAd() {}
void ReadXML::DownloadFileCompleted(bool) {}
void ReadXML::setMenuAd() {}
rh::Sequence ReadXML::SaveMoreGameDetails() {
    co_return;
}
void ReadXML::tick() {}
