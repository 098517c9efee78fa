// TLuaParticleSystem::CompileParam: compiles one parameter of a statement (a number, a
// member, a table of numbers or an expression table) into the statement buffer, operands
// first, so the buffer holds the statement in postfix order.

#include <algorithm>

#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlefunctions.h"
#include "core/script/lpcd.h"
#include "core/script/luahelpers.h"

namespace {
// No expression can use more operands than the value stack holds entries.
constexpr int kMaxOperands = TParticleValueStack::kMaxEntries;

void RawGetField(lua_State* L, int table, const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, table);
}

TParticleInstruction Constant(std::shared_ptr<TParticleFunction> fn) {
    TParticleInstruction in;
    in.mFunction = std::move(fn);
    return in;
}

int Result(lua_State* L, unsigned size) {
    lua_pushnumber(L, size);
    return 1;
}
}  // namespace

int TLuaParticleSystem::CompileParam(lua_State* L) {
    lua_settop(L, 1);
    if (lua_type(L, 1) == LUA_TNUMBER) {
        mStatement.push_back(Constant(std::make_shared<FPush<float>>(static_cast<float>(lua_tonumber(L, 1)))));
        return Result(L, 1);
    }
    if (lua_isuserdatabox(L, 1)) {
        // A member handle.
        auto handle = static_cast<ParticleMember>(reinterpret_cast<uintptr_t>(lua_touserdatabox(L, 1)));
        auto member = std::make_shared<FGetParticleParam>(handle & 0xFFFF, (handle >> 16) & 0xFF);
        unsigned size = member->GetSize();
        mStatement.push_back(Constant(std::move(member)));
        return Result(L, size);
    }
    if (lua_type(L, 1) != LUA_TTABLE) return Result(L, 0);

    int n = std::max(lua_getn(L, 1), 0);
    if (n > kMaxOperands) {
        Alert(str::getFormatted("CompileParam: %d operands are too many", n));
        return Result(L, 0);
    }
    bool allNumbers = true;
    for (int i = 1; i <= n && allNumbers; ++i) {
        lua_rawgeti(L, 1, i);
        allNumbers = lua_type(L, -1) == LUA_TNUMBER;
        lua_pop(L, 1);
    }
    RawGetField(L, 1, "cmd");  // index 2
    if (lua_isnil(L, 2) && allNumbers) {
        // A constant: one number, or a vector of 2, 3 or 4.
        float v[4] = {};
        for (int i = 0; i < n && i < 4; ++i) {
            lua_rawgeti(L, 1, i + 1);
            v[i] = static_cast<float>(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
        switch (n) {
        case 1: mStatement.push_back(Constant(std::make_shared<FPush<float>>(v[0]))); break;
        case 2: mStatement.push_back(Constant(std::make_shared<FPush<TVec2>>(TVec2(v[0], v[1])))); break;
        case 3: mStatement.push_back(Constant(std::make_shared<FPush<TVec3>>(TVec3(v[0], v[1], v[2])))); break;
        case 4: mStatement.push_back(Constant(std::make_shared<FPush<TVec4>>(TVec4(v[0], v[1], v[2], v[3])))); break;
        default:
            Alert(str::getFormatted("CompileParam: a constant of %d numbers", n));
            return 0;
        }
        return Result(L, static_cast<unsigned>(n));
    }

    // An expression: a function over its operands. Without a command it is a vector.
    str name = lua_type(L, 2) == LUA_TSTRING || lua_type(L, 2) == LUA_TNUMBER ? str(lua_tostring(L, 2)) : str();
    int operands = 1;
    int count = n;
    if (name.empty()) {
        name = "fVec";
    } else {
        RawGetField(L, 1, "params");  // index 3
        operands = 3;
        count = std::max(lua_getn(L, 3), 0);
        if (count > kMaxOperands) {
            Alert(str::getFormatted("CompileParam: %s has %d operands, too many", name.c_str(), count));
            return Result(L, 0);
        }
    }
    const size_t mark = mStatement.size();
    lua_pushstring(L, "CompileParameters");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushvalue(L, operands);
    lua_call(L, 1, 1);
    int sizes = lua_gettop(L);
    std::shared_ptr<TParticleFunction> fn = GetParticleFunction(name);
    if (!fn) {
        // Drop the operands too, so that no stray values reach the enclosing function.
        mStatement.resize(mark);
        return Result(L, 0);
    }
    PInstruction in;
    in.mFunction = std::move(fn);
    in.mOperandCount = static_cast<unsigned>(count);
    in.mOperandSizes.resize(static_cast<size_t>(count));
    if (lua_istable(L, sizes)) {
        for (int i = 0; i < count; ++i) {
            lua_rawgeti(L, sizes, i + 1);
            in.mOperandSizes[static_cast<size_t>(i)] = LuaNumberTo<unsigned char>(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
    }
    unsigned size = in.mFunction->GetReturnSize(count, in.mOperandSizes.data());
    mStatement.push_back(std::move(in));
    return Result(L, size);
}
