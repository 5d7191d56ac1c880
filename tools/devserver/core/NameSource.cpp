/*
 * Each function builds and returns a new QStringList from literals on every call, so a caller may
 * sort or edit what it gets without affecting the next caller. The tables overlap. naran, saran,
 * sarnai, hvsel, jirgal and qolmon are both singer names and nouns, and qagan is both a singer
 * name and a modifier. So the same Latin word can end up in names of different kinds.
 */
#include "NameSource.h"

namespace NameSource {

// 32 entries, one word each. Some, such as oyunbilig and narantuya, are two other entries of this
// list run together.
QStringList singerNames() {
    return {
        QStringLiteral("bayar"),      QStringLiteral("batu"),      QStringLiteral("altanqeqeg"),
        QStringLiteral("saran"),      QStringLiteral("naran"),     QStringLiteral("temvjin"),
        QStringLiteral("oyun"),       QStringLiteral("tuya"),      QStringLiteral("erdeni"),
        QStringLiteral("sarnai"),     QStringLiteral("enhe"),      QStringLiteral("bolor"),
        QStringLiteral("hvsel"),      QStringLiteral("nomin"),     QStringLiteral("gerel"),
        QStringLiteral("bilig"),      QStringLiteral("qagan"),     QStringLiteral("tvmen"),
        QStringLiteral("sodo"),       QStringLiteral("uran"),      QStringLiteral("svhe"),
        QStringLiteral("jirgal"),     QStringLiteral("nasun"),     QStringLiteral("mandah"),
        QStringLiteral("hongor"),     QStringLiteral("oyunbilig"), QStringLiteral("qolmon"),
        QStringLiteral("arigun"),     QStringLiteral("dulma"),     QStringLiteral("narantuya"),
        QStringLiteral("ganbagatur"), QStringLiteral("tenggis"),
    };
}

// Six entries, mostly phrases of several words. Three of them (morin hugur, urtu dagu, arad un
// dagu) are also album group titles.
QStringList singerResumes() {
    return {
        QStringLiteral("morin hugur"),      QStringLiteral("urtu dagu"), QStringLiteral("arad un dagu"),
        QStringLiteral("hogjim johiyagqi"), QStringLiteral("dagulaqi"),  QStringLiteral("mongol hogjim"),
    };
}

// Twenty entries, one word each.
QStringList modifiers() {
    return {
        QStringLiteral("altan"),    QStringLiteral("mvngvn"),  QStringLiteral("hvhe"),
        QStringLiteral("ulagan"),   QStringLiteral("qagan"),   QStringLiteral("hara"),
        QStringLiteral("nogogan"),  QStringLiteral("xira"),    QStringLiteral("saihan"),
        QStringLiteral("vndvr"),    QStringLiteral("vrgen"),   QStringLiteral("hola"),
        QStringLiteral("dulagan"),  QStringLiteral("sergvn"),  QStringLiteral("amur"),
        QStringLiteral("hairatai"), QStringLiteral("jalagu"),  QStringLiteral("bugural"),
        QStringLiteral("tungalag"), QStringLiteral("gegegen"),
    };
}

// 32 entries, one word each. dagu is also the last word of several resume and group-title phrases.
QStringList nouns() {
    return {
        QStringLiteral("tala"),   QStringLiteral("tenggeri"), QStringLiteral("naran"),
        QStringLiteral("saran"),  QStringLiteral("odo"),      QStringLiteral("mori"),
        QStringLiteral("nagur"),  QStringLiteral("mvren"),    QStringLiteral("agula"),
        QStringLiteral("gobi"),   QStringLiteral("salhi"),    QStringLiteral("borogan"),
        QStringLiteral("qasu"),   QStringLiteral("ger"),      QStringLiteral("nutug"),
        QStringLiteral("ehe"),    QStringLiteral("hvlvg"),    QStringLiteral("sarnai"),
        QStringLiteral("qeqeg"),  QStringLiteral("ayalgu"),   QStringLiteral("dagu"),
        QStringLiteral("hvsel"),  QStringLiteral("jirgal"),   QStringLiteral("sedhil"),
        QStringLiteral("unagan"), QStringLiteral("temege"),   QStringLiteral("hun"),
        QStringLiteral("bvrgvd"), QStringLiteral("qolmon"),   QStringLiteral("manghan"),
        QStringLiteral("hangai"), QStringLiteral("durasal"),
    };
}

// Nine entries. mandun a and ergin e hold a space, so splitting them into words gives a one-letter
// second word.
QStringList verbs() {
    return {
        QStringLiteral("dagulana"), QStringLiteral("mandun a"),  QStringLiteral("gereltene"),
        QStringLiteral("hvliyene"), QStringLiteral("sanagdana"), QStringLiteral("iniyene"),
        QStringLiteral("ergin e"),  QStringLiteral("nisune"),    QStringLiteral("urusuna"),
    };
}

QStringList albumGroupTitles() {
    return {
        QStringLiteral("arad un dagu"), QStringLiteral("urtu dagu"),      QStringLiteral("sin e dagu"),
        QStringLiteral("morin hugur"),  QStringLiteral("hvvhed un dagu"),
    };
}

// Three plan names, each a two-word phrase.
QStringList memberPlanNames() {
    return {QStringLiteral("nigen sara"), QStringLiteral("gurban sara"), QStringLiteral("nigen jil")};
}

QStringList userNames() {
    return {QStringLiteral("bayarmaa"), QStringLiteral("sarangerel"), QStringLiteral("temvr")};
}

} // namespace NameSource
