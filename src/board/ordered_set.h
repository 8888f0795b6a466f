#pragma once

#include <list>
#include <unordered_map>
#include <vector>

// A set that keeps the order of insertion, with constant-time insertion and removal.
template <class T>
class OrderedSet {
public:
    void insert(T value) {
        if (!contains(value)) places.emplace(value, order.insert(order.end(), value));
    }

    void erase(T value) {
        if (const auto place = places.extract(value)) order.erase(place.mapped());
    }

    bool contains(T value) const { return places.contains(value); }
    bool empty() const { return order.empty(); }
    size_t size() const { return order.size(); }
    T front() const { return order.front(); }
    auto begin() const { return order.begin(); }
    auto end() const { return order.end(); }

    // For walks that change the set.
    std::vector<T> ToVector() const { return {begin(), end()}; }

private:
    std::list<T> order;
    std::unordered_map<T, typename std::list<T>::iterator> places;
};
