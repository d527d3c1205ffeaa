#pragma once
// TList: the world's object list. A doubly linked list of shared objects whose enumeration
// survives changes made while it runs:
//  - elements appended during an enumeration are reached in the same pass;
//  - an element removed before the enumeration reaches it is passed over;
//  - removing the element just visited (or any other) is safe.
// A removed node keeps its forward link, so an iterator standing on it can still move on.
//
// Enumerating costs no reference counting: an iterator is a plain pointer to its node, and the
// list counts the enumerations running instead. While any runs, what is removed (the node and the
// element it holds) is kept aside and released when the last enumeration ends, so an element
// removed by its own code during an enumeration lives until that code has returned.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

template <class T>
class TList {
protected:
    struct Node {
        std::shared_ptr<T> value;
        Node* next = nullptr;
        Node* prev = nullptr;
        bool live = true;
        std::int64_t order = 0;  // grows in list order: compare two nodes' places without walking
        int slot = -1;           // free for the owner of the list (Tgame keeps its index slot here)
    };

public:
    using value_type = std::shared_ptr<T>;

    TList() = default;
    virtual ~TList() { Clear(); }
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    void AddLast(value_type v) {
        Node* n = make();
        n->value = std::move(v);
        n->order = ++lastOrder_;
        ++edits_;
        n->prev = tail_;
        tail_->next = n;
        tail_ = n;
        ++count_;
        linked(*n);
    }

    void AddFirst(value_type v) {
        Node* n = make();
        n->value = std::move(v);
        n->order = --firstOrder_;
        ++edits_;
        n->prev = &head_;
        n->next = head_.next;
        if (n->next)
            n->next->prev = n;
        else
            tail_ = n;
        head_.next = n;
        ++count_;
        linked(*n);
    }

    // Removes the first occurrence of v; returns false when v is not in the list.
    bool Remove(const T* v) {
        Node* n = find(v);
        if (n) unlink(n);
        return n != nullptr;
    }
    bool Remove(const value_type& v) { return Remove(v.get()); }

    bool Contains(const T* v) const { return find(v) != nullptr; }

    void Clear() {
        // Unlinks iteratively (no deep recursion); an enumeration in progress ends, since nothing
        // is left to reach: the nodes it could still stand on lose their forward links.
        Node* n = head_.next;
        head_.next = nullptr;
        tail_ = &head_;
        count_ = 0;
        ++edits_;
        cleared();
        while (n) {
            Node* next = n->next;
            n->live = false;
            n->next = nullptr;
            retire(n);
            n = next;
        }
    }

    std::size_t Count() const { return count_; }
    // How many times any list of this element type has been added to, removed from or cleared: a
    // cheap sign that none of them changed.
    static std::uint64_t Edits() { return edits_; }
    bool IsEmpty() const { return count_ == 0; }
    value_type First() const { return head_.next ? head_.next->value : value_type(); }
    value_type Last() const { return tail_ != &head_ ? tail_->value : value_type(); }

    class iterator {
    public:
        iterator() = default;
        iterator(const iterator& o) : list_(o.list_), n_(o.n_) { enter(); }
        iterator(iterator&& o) noexcept : list_(std::exchange(o.list_, nullptr)), n_(o.n_) {}
        iterator& operator=(iterator o) noexcept {
            std::swap(list_, o.list_);
            n_ = o.n_;
            return *this;
        }
        ~iterator() {
            if (list_) list_->leave();
        }
        const value_type& operator*() const { return n_->value; }
        const value_type* operator->() const { return &n_->value; }
        iterator& operator++() {
            n_ = n_->next;
            skipDead();
            return *this;
        }
        bool operator==(const iterator& o) const { return n_ == o.n_; }
        bool operator!=(const iterator& o) const { return n_ != o.n_; }
        // The owner's number kept with the element the iterator stands on (see Node::slot).
        int slot() const { return n_->slot; }
        // The node the iterator stands on, for an owner that keeps its own index of nodes.
        Node* node() const { return n_; }

    private:
        friend class TList;
        iterator(const TList* list, Node* n) : list_(n ? list : nullptr), n_(n) {
            enter();
            skipDead();
        }
        void enter() {
            if (list_) ++list_->enumerations_;
        }
        void skipDead() {
            while (n_ && !n_->live) n_ = n_->next;
        }
        const TList* list_ = nullptr;  // set while the iterator may still stand on a node
        Node* n_ = nullptr;
    };

    iterator begin() const { return iterator(this, head_.next); }
    iterator end() const { return iterator(); }

protected:
    // For an owner that keeps an index beside the list: called right after an element is linked
    // in, right before one is unlinked by Remove, and when Clear empties the list.
    virtual void linked(Node&) {}
    virtual void unlinking(Node&) {}
    virtual void cleared() {}
    // An owner that knows where v is answers kFound with its first node in `n`, or kAbsent;
    // kUnknown makes Remove and Contains search the list from its head.
    enum Located { kUnknown, kFound, kAbsent };
    virtual Located locate(const T*, Node*&) const { return kUnknown; }

    // The first node holding v, or null.
    Node* find(const T* v) const {
        Node* n = nullptr;
        switch (locate(v, n)) {
        case kFound: return n;
        case kAbsent: return nullptr;
        case kUnknown: break;
        }
        for (n = head_.next; n; n = n->next)
            if (n->value.get() == v) return n;
        return nullptr;
    }

private:
    void unlink(Node* n) {
        unlinking(*n);
        n->live = false;
        n->prev->next = n->next;  // n->next stays set: an iterator on n can still advance
        if (n->next)
            n->next->prev = n->prev;
        else
            tail_ = n->prev;
        --count_;
        ++edits_;
        retire(n);
    }

    // Nodes come from chunks of the list's own, in the order they are made, so that a list built
    // in one go is walked through memory in order; a node out of the list goes back to them.
    Node* make() {
        if (!spare_) {
            const std::size_t size = chunks_.empty() ? 4 : std::min<std::size_t>(2 * chunkSize_, 1024);
            chunks_.push_back(std::make_unique<Node[]>(size));
            chunkSize_ = size;
            for (std::size_t i = size; i-- > 0;) {
                chunks_.back()[i].next = spare_;
                spare_ = &chunks_.back()[i];
            }
        }
        Node* n = spare_;
        spare_ = n->next;
        n->next = nullptr;
        n->live = true;
        n->slot = -1;
        return n;
    }

    // A node out of the list: given back now, or when the last enumeration ends.
    void retire(Node* n) const {
        if (enumerations_ > 0) {
            retired_.push_back(n);
            return;
        }
        // The element's destructor may use this list: the node is back among the spares first.
        value_type gone = std::move(n->value);
        n->next = spare_;
        spare_ = n;
    }

    void leave() const {
        if (--enumerations_ > 0 || retired_.empty()) return;
        // Releasing elements may run their destructors, which may enumerate lists of their own
        // (or this one): take the nodes out first.
        std::vector<Node*> done;
        done.swap(retired_);
        for (Node* n : done) retire(n);
    }

    Node head_;
    Node* tail_ = &head_;
    std::size_t count_ = 0;
    std::int64_t lastOrder_ = 0, firstOrder_ = 0;
    mutable int enumerations_ = 0;
    static inline std::uint64_t edits_ = 0;
    mutable std::vector<Node*> retired_;
    std::vector<std::unique_ptr<Node[]>> chunks_;
    std::size_t chunkSize_ = 0;  // of the last chunk
    mutable Node* spare_ = nullptr;
};

}  // namespace plat
