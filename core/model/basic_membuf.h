#pragma once
// A stream buffer over a fixed memory range: it never grows, allocates or flushes,
// so a stream over a locked host block reads and writes that block in place and
// fails at its end. basic_membuf<char> reads and writes; basic_membuf<char const>
// only reads (its put area stays empty, so nothing can write through it).
#include <cstddef>
#include <ios>
#include <streambuf>
#include <type_traits>

namespace Tavolin {

template <class T>
class basic_membuf : public std::basic_streambuf<std::remove_const_t<T>> {
public:
    using char_type = std::remove_const_t<T>;
    using base_type = std::basic_streambuf<char_type>;
    using pos_type = typename base_type::pos_type;
    using off_type = typename base_type::off_type;

    basic_membuf(T* begin, std::size_t size) : begin_(const_cast<char_type*>(begin)), size_(size)
    {
        this->setg(begin_, begin_, begin_ + size_);
        if constexpr (!kReadOnly)
            this->setp(begin_, begin_ + size_);
    }

protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override
    {
        off_type target;
        if (dir == std::ios_base::beg)
            target = off;
        else if (dir == std::ios_base::cur)
            target = off + off_type(this->gptr() - begin_);
        else if (dir == std::ios_base::end)
            target = off + off_type(size_);
        else
            return pos_type(off_type(-1));
        return seekpos(pos_type(target), which);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        const off_type p = off_type(position);
        if (p < 0 || p > off_type(size_))
            return pos_type(off_type(-1));
        this->setg(begin_, begin_ + p, begin_ + size_);
        if (which != std::ios_base::in) {
            if constexpr (!kReadOnly)
                this->setp(begin_ + p, begin_ + size_);
        }
        return position;
    }

private:
    static constexpr bool kReadOnly = std::is_const_v<T>;

    char_type* begin_;
    std::size_t size_;
};

} // namespace Tavolin
