#pragma once
// TList: the world's object list. A doubly linked list of shared objects whose enumeration
// survives changes made while it runs:
//  - elements appended during an enumeration are reached in the same pass;
//  - an element removed before the enumeration reaches it is passed over;
//  - removing the element just visited (or any other) is safe.
// A removed node keeps its forward link, so an iterator standing on it can still move on.
#include <cstddef>
#include <memory>

namespace plat {

template <class T>
class TList {
    struct Node {
        std::shared_ptr<T> value;
        std::shared_ptr<Node> next;
        Node* prev = nullptr;
        bool live = true;
    };

public:
    using value_type = std::shared_ptr<T>;

    TList() : head_(std::make_shared<Node>()), tail_(head_.get()) {}
    virtual ~TList() { Clear(); }
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    void AddLast(value_type v) {
        auto n = std::make_shared<Node>();
        n->value = std::move(v);
        n->prev = tail_;
        tail_->next = n;
        tail_ = n.get();
        ++count_;
    }

    void AddFirst(value_type v) {
        auto n = std::make_shared<Node>();
        n->value = std::move(v);
        n->prev = head_.get();
        n->next = head_->next;
        if (n->next)
            n->next->prev = n.get();
        else
            tail_ = n.get();
        head_->next = n;
        ++count_;
    }

    // Removes the first occurrence of v; returns false when v is not in the list.
    bool Remove(const T* v) {
        for (Node* n = head_->next.get(); n; n = n->next.get())
            if (n->value.get() == v) {
                unlink(n);
                return true;
            }
        return false;
    }
    bool Remove(const value_type& v) { return Remove(v.get()); }

    bool Contains(const T* v) const {
        for (Node* n = head_->next.get(); n; n = n->next.get())
            if (n->value.get() == v) return true;
        return false;
    }

    void Clear() {
        // Unlinks iteratively (no deep recursion in the nodes' destructors); an enumeration in
        // progress ends, since nothing is left to reach.
        std::shared_ptr<Node> n = std::move(head_->next);
        tail_ = head_.get();
        count_ = 0;
        while (n) {
            n->live = false;
            n->value.reset();
            std::shared_ptr<Node> next = std::move(n->next);
            n = std::move(next);
        }
    }

    std::size_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    value_type First() const { return head_->next ? head_->next->value : value_type(); }
    value_type Last() const { return tail_ != head_.get() ? tail_->value : value_type(); }

    class iterator {
    public:
        explicit iterator(std::shared_ptr<Node> n) : n_(std::move(n)) { skipDead(); }
        const value_type& operator*() const { return n_->value; }
        const value_type* operator->() const { return &n_->value; }
        iterator& operator++() {
            n_ = n_->next;
            skipDead();
            return *this;
        }
        bool operator==(const iterator& o) const { return n_ == o.n_; }
        bool operator!=(const iterator& o) const { return n_ != o.n_; }

    private:
        void skipDead() {
            while (n_ && !n_->live) n_ = n_->next;
        }
        std::shared_ptr<Node> n_;
    };

    iterator begin() const { return iterator(head_->next); }
    iterator end() const { return iterator(nullptr); }

private:
    void unlink(Node* n) {
        std::shared_ptr<Node> keep = n->prev->next;  // n must outlive the relinking below
        n->live = false;
        n->prev->next = n->next;  // n->next stays set: an iterator on n can still advance
        if (n->next)
            n->next->prev = n->prev;
        else
            tail_ = n->prev;
        --count_;
        // Release the element now; the node itself lives while someone still points at it.
        n->value.reset();
    }

    std::shared_ptr<Node> head_;
    Node* tail_;
    std::size_t count_ = 0;
};

}  // namespace plat
