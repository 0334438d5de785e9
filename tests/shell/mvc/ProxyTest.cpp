/*
 * Checks the data a proxy carries and how the facade registers, finds and removes it by name. A
 * proxy that questions the facade from its own callbacks shows when the name becomes known and
 * when it is gone. The last test sets proxies against mediators, which treat a taken name the
 * opposite way.
 */
#include "MvcTestKit.h"

#include "shell/mvc/Facade.h"
#include "shell/mvc/Proxy.h"

using namespace mvctest;
using shell::mvc::Facade;
using shell::mvc::Mediator;
using shell::mvc::Proxy;

namespace {
using ProxyTest = Fresh;

// Both flags start at the opposite of what the test expects, so a callback that is not called
// fails the test just as a wrong answer does.
class WatchedProxy : public Proxy {
  public:
    using Proxy::Proxy;
    void onRegister() override { retrievableOnRegister = Facade::getInstance()->hasProxy(getProxyName()); }
    void onRemove() override { retrievableOnRemove = Facade::getInstance()->hasProxy(getProxyName()); }
    bool retrievableOnRegister = false;
    bool retrievableOnRemove = true;
};
} // namespace

TEST_F(ProxyTest, DataGivenAtConstructionGoesThroughSetData) {
    EXPECT_EQ(Proxy("p", platform::lang::Value(7)).getData().toNumber(), 7);
    EXPECT_TRUE(Proxy("p").getData().isNull());
}

TEST_F(ProxyTest, RegisteredProxyIsRetrievableInOnRegisterAndGoneInOnRemove) {
    auto facade = Facade::getInstance();
    auto proxy = std::make_shared<WatchedProxy>("data");
    facade->registerProxy(proxy);
    EXPECT_TRUE(proxy->retrievableOnRegister);
    EXPECT_EQ(facade->removeProxy("data"), proxy);
    EXPECT_FALSE(proxy->retrievableOnRemove);
    // Removing a name that is no longer registered gives null and no error.
    EXPECT_EQ(facade->removeProxy("data"), nullptr);
}

TEST_F(ProxyTest, UnnamedProxiesReplaceEachOtherAndUnnamedMediatorsCollide) {
    auto facade = Facade::getInstance();
    auto first = std::make_shared<Proxy>();
    auto second = std::make_shared<Proxy>();
    EXPECT_EQ(first->getProxyName(), "Proxy");
    EXPECT_EQ(Proxy(std::string()).getProxyName(), "") << "the empty text is a name";
    facade->registerProxy(first);
    facade->registerProxy(second);
    // Both proxies carry the default name "Proxy", and the later one takes over the entry.
    EXPECT_EQ(facade->retrieveProxy("Proxy"), second);

    auto m1 = std::make_shared<Mediator>();
    auto m2 = std::make_shared<Mediator>();
    EXPECT_EQ(m1->getMediatorName(), "Mediator");
    facade->registerMediator(m1);
    facade->registerMediator(m2);
    // With mediators the earlier one stays, so registering a second unnamed mediator has no effect
    // on the lookup.
    EXPECT_EQ(facade->retrieveMediator("Mediator"), m1);
}
