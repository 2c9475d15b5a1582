/*
 * Looks up X atoms and names through two hashes, and an answer in either direction fills both, so
 * the reverse question needs no further request. A failed intern is not remembered and is asked
 * again next time, while an atom without a name is remembered with an empty one.
 */
#include "platform/XcbAtomNames.h"

#include "platform/QtXcb.h"

#include <xcb/xcb.h>

namespace quillane {

uint32_t XcbAtomNames::atom(const QByteArray& name) {
    if (const auto found = atoms_.constFind(name); found != atoms_.cend())
        return *found;
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.constData()),
        nullptr));
    if (!reply)
        return XCB_ATOM_NONE;
    atoms_.insert(name, reply->atom);
    names_.insert(reply->atom, name);
    return reply->atom;
}

QList<QByteArray> XcbAtomNames::names(const QList<uint32_t>& atoms) {
    // Every unknown name is asked before the first answer is awaited: one round trip in all.
    QHash<uint32_t, xcb_get_atom_name_cookie_t> asked;
    // An atom listed twice is requested once.
    for (const uint32_t atom : atoms)
        if (atom != XCB_ATOM_NONE && !names_.contains(atom) && !asked.contains(atom))
            asked.insert(atom, xcb_get_atom_name(connection_, atom));
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        const XcbReply<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(connection_, it.value(), nullptr));
        // The name in the reply has no terminating zero, so its length must be passed.
        const QByteArray name = reply ? QByteArray(xcb_get_atom_name_name(reply.get()),
                                                   xcb_get_atom_name_name_length(reply.get()))
                                      : QByteArray();
        names_.insert(it.key(), name);
        if (!name.isEmpty())
            atoms_.insert(name, it.key());
    }
    QList<QByteArray> result;
    result.reserve(atoms.size());
    // Answers keep the order and repeats of `atoms`; XCB_ATOM_NONE gives an empty name.
    for (const uint32_t atom : atoms)
        result.append(names_.value(atom));
    return result;
}

} // namespace quillane
