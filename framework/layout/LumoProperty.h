/*
 * Provides a common base record, three concrete kinds of record and a list template with a named
 * list for each kind. A record tells an unset attribute from an empty or false one by returning a
 * null pointer for it. Lists store copies and set each record's id to its index on adding, and
 * GetNext walks by that id rather than by address. Function and view type records own a copied
 * list of variable records as their parameters.
 */
#pragma once
// Descriptions of the layout language for tools that inspect layouts: records that
// name a variable, function or view type with its data type, enumeration, value and
// flags (every attribute optional), and ordered lists of them.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kalvex {

namespace Lumo {

// A stored kDataTypeNone is not the same as no type: the getter then returns a pointer to it
// instead of null. Text values need kDataTypeString, numbers kDataTypeLong or kDataTypeVariable.
enum DataType : int {
    kDataTypeNone = 0,
    kDataTypeLong = 1,
    kDataTypeVariable = 2,
    kDataTypeString = 3,
};

extern const char* const kEnumNameBool;
extern const char* const kEnumNameFrame;
extern const char* const kEnumNameHorizontal;
extern const char* const kEnumNamePlacement;
extern const char* const kEnumNameVertical;

} // namespace Lumo

// Base of all records. The name and data type may be absent, shown by a null pointer; the
// enumeration name is a plain string whose empty state stands for none.
class CLumoProperty {
public:
    CLumoProperty() = default;
    // The qualified call runs the base assignment on members that already hold their defaults.
    CLumoProperty(const CLumoProperty& other) { CLumoProperty::operator=(other); }
    virtual ~CLumoProperty() = default;

    // Pure virtual, so only the derived records can be created.
    virtual void Check() const = 0;
    virtual CLumoProperty& operator=(const CLumoProperty& other);

    virtual int GetId() const { return id_; }
    virtual void SetId(int id) { id_ = id; }
    // -1 marks a record outside any list; CLumoPropertyList::GetNext rejects it.
    virtual void DestroyId() { id_ = -1; }
    virtual const std::string* GetName() const { return name_.get(); }
    // Null becomes an empty name, which still counts as present. Use DestroyName to make the name
    // absent.
    virtual void SetName(const char* name) { name_ = std::make_unique<std::string>(name ? name : ""); }
    virtual void DestroyName() { name_.reset(); }
    virtual const Lumo::DataType* GetDataType() const { return dataType_.get(); }
    virtual void SetDataType(Lumo::DataType type) { dataType_ = std::make_unique<Lumo::DataType>(type); }
    virtual void DestroyDataType() { dataType_.reset(); }
    virtual const std::string& GetEnumName() const { return enumName_; }
    virtual void SetEnumName(const char* name) { enumName_ = name ? name : ""; }
    virtual void DestroyEnumName() { enumName_.clear(); }

protected:
    // Shared by the derived constructors that take a full description. The type is present
    // afterwards, even when it is kDataTypeNone.
    void SetDescription(const char* name, Lumo::DataType type, const char* enumName)
    {
        SetName(name);
        SetDataType(type);
        SetEnumName(enumName);
    }

private:
    int id_ = -1;
    std::unique_ptr<std::string> name_;
    std::unique_ptr<Lumo::DataType> dataType_;
    std::string enumName_;
};

// Describes one variable or parameter. The value is either text or a number, as the data type
// allows, and the setters clear one kind before storing the other.
class CLumoVariableProperty : public CLumoProperty {
public:
    CLumoVariableProperty() = default;
    // The base starts empty and the assignment then copies both the shared description and the
    // members of this class.
    CLumoVariableProperty(const CLumoVariableProperty& other) : CLumoProperty() { *this = other; }
    // Leaves the type unset. Text can be stored in such a record, but a number is refused until
    // SetDataType is called.
    explicit CLumoVariableProperty(const char* name) { SetName(name); }
    CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName)
    {
        SetDescription(name, type, enumName);
    }
    CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName, const char* value);
    CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName, const char* value,
                          bool required);
    CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName, const char* value, bool required,
                          bool repeated);
    CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName, int value);
    CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName, int value, bool required);
    CLumoVariableProperty(const char* name, Lumo::DataType type, const char* enumName, int value, bool required,
                          bool repeated);

    // Accepts every record; the type rules are enforced by SetValue and the value getters instead.
    void Check() const override {}
    // Chosen when the source is seen as the base type, and copies only the base part. The overload
    // below copies the value and flags as well.
    CLumoVariableProperty& operator=(const CLumoProperty& other) override;
    virtual CLumoVariableProperty& operator=(const CLumoVariableProperty& other);

    // The text value; only for a text record.
    virtual const std::string* GetValueAsString() const;
    // The number value; only for a number or variable-reference record.
    virtual const int* GetValueAsLong() const;
    virtual void SetValue(const char* text);
    virtual void SetValue(int number);
    virtual void DestroyValue()
    {
        number_.reset();
        text_.reset();
    }
    // Null means that nothing was stated, which callers must keep apart from a pointer to false.
    // The repeated flag works the same way.
    virtual const bool* GetRequiredFlag() const { return required_.get(); }
    virtual void SetRequiredFlag(bool on) { required_ = std::make_unique<bool>(on); }
    virtual void DestroyRequiredFlag() { required_.reset(); }
    virtual const bool* GetRepeatedFlag() const { return repeated_.get(); }
    virtual void SetRepeatedFlag(bool on) { repeated_ = std::make_unique<bool>(on); }
    virtual void DestroyRepeatedFlag() { repeated_.reset(); }

private:
    std::unique_ptr<int> number_;
    std::unique_ptr<std::string> text_;
    std::unique_ptr<bool> required_;
    std::unique_ptr<bool> repeated_;
};

// An ordered list of records of one class, each knowing its index as id.
template <typename T>
class CLumoPropertyList {
public:
    CLumoPropertyList() = default;
    // Ids come along with the records and stay right, since each copy keeps its index.
    CLumoPropertyList(const CLumoPropertyList& other) : items_(other.items_) {}
    virtual ~CLumoPropertyList() { Clear(); }

    virtual void Check() const {}
    virtual CLumoPropertyList& operator=(const CLumoPropertyList& other)
    {
        if (this != &other) {
            // The self-assignment test above matters here, because Clear would empty the source as
            // well.
            Clear();
            items_ = other.items_;
        }
        return *this;
    }
    virtual CLumoPropertyList operator+(const CLumoPropertyList& other) const
    {
        // The sum is a separate copy, so Append does not loop over the list it is growing, even
        // for a list added to itself. Adding 2 records to 3 gives the new ones ids 3 and 4.
        CLumoPropertyList sum(*this);
        sum.Append(other);
        return sum;
    }
    virtual int GetCount() const { return static_cast<int>(items_.size()); }
    virtual void Clear()
    {
        // Removes from the back, so the last record is destroyed first.
        while (!items_.empty())
            items_.pop_back();
    }
    // Stores a copy and numbers only that copy; the caller's record keeps its own id. Growth may
    // move the storage, so pointers and references from GetItem, GetFirst, GetNext or FindByName
    // must not be kept across a call.
    virtual void Add(const T& item)
    {
        items_.push_back(item);
        // The count already includes the new record, so the first one gets id 0.
        items_.back().SetId(GetCount() - 1);
    }
    // Needs a constructor of T that takes the name alone; AddTyped needs one with name, type and
    // enumeration.
    virtual void AddNamed(const char* name) { Add(T(name)); }
    virtual void AddTyped(const char* name, Lumo::DataType type, const char* enumName) { Add(T(name, type, enumName)); }
    virtual void AddArray(const T* first, int count)
    {
        // A null array is refused even when count is 0. With a valid pointer, a count of 0 or less
        // adds nothing.
        if (!first)
            throw std::invalid_argument("No records to add.");
        for (int i = 0; i < count; ++i)
            Add(first[i]);
    }
    virtual const T& GetItem(int index) const
    {
        // One past the end has its own exception type, so a caller counting upwards can tell the
        // end from a bad index. In an empty list, index 0 ends here.
        if (index == GetCount())
            throw std::out_of_range("Index past the last record.");
        if (index < 0 || index > GetCount())
            throw std::invalid_argument("Index outside the list.");
        return items_[static_cast<std::size_t>(index)];
    }
    virtual const T* GetFirst() const { return items_.empty() ? nullptr : &items_.front(); }
    // Uses only the id of the item, so a copy of a record finds its successor too. In a list of 3,
    // id 0 leads to the second record and id 2 gives null; a null item or an id outside the list
    // throws.
    virtual const T* GetNext(const T* item) const
    {
        const int id = item ? item->GetId() : -1;
        if (id < 0 || id >= GetCount())
            throw std::invalid_argument("Record id outside the list.");
        return id + 1 < GetCount() ? &items_[static_cast<std::size_t>(id) + 1] : nullptr;
    }
    // Lets a loop start from null. The end is also reported as null, so the loop has to stop there
    // or it begins again.
    virtual const T* GetNextOrFirst(const T* item) const { return item ? GetNext(item) : GetFirst(); }
    // A null name looks for a record that has no name, while an empty string looks for one whose
    // name is empty. With duplicates the first in order is returned, and null if none matches.
    virtual const T* FindByName(const char* name) const
    {
        for (const T& item : items_) {
            const std::string* own = item.GetName();
            if (name ? (own && *own == name) : !own)
                return &item;
        }
        return nullptr;
    }

protected:
    void Append(const CLumoPropertyList& other)
    {
        // Goes through Add so that the records are renumbered for this list.
        for (const T& item : other.items_)
            Add(item);
    }

private:
    std::vector<T> items_;
};

// Adds shortcuts that build a record and store it in one call. A value that does not suit the type
// throws while the record is built, before the list is touched.
class CLumoVariablePropertyList : public CLumoPropertyList<CLumoVariableProperty> {
public:
    // Hides the version in the base, whose result would be the plain template list and lack
    // AddItem.
    CLumoVariablePropertyList operator+(const CLumoVariablePropertyList& other) const
    {
        CLumoVariablePropertyList sum(*this);
        sum.Append(other);
        return sum;
    }
    void AddItem(const char* name, Lumo::DataType type, const char* enumName, const char* value)
    {
        Add(CLumoVariableProperty(name, type, enumName, value));
    }
    void AddItem(const char* name, Lumo::DataType type, const char* enumName, const char* value, bool required)
    {
        Add(CLumoVariableProperty(name, type, enumName, value, required));
    }
    void AddItem(const char* name, Lumo::DataType type, const char* enumName, const char* value, bool required,
                 bool repeated)
    {
        Add(CLumoVariableProperty(name, type, enumName, value, required, repeated));
    }
    // The number forms accept kDataTypeLong and kDataTypeVariable only, through the check in
    // SetValue.
    void AddItem(const char* name, Lumo::DataType type, const char* enumName, int value)
    {
        Add(CLumoVariableProperty(name, type, enumName, value));
    }
    void AddItem(const char* name, Lumo::DataType type, const char* enumName, int value, bool required)
    {
        Add(CLumoVariableProperty(name, type, enumName, value, required));
    }
    void AddItem(const char* name, Lumo::DataType type, const char* enumName, int value, bool required, bool repeated)
    {
        Add(CLumoVariableProperty(name, type, enumName, value, required, repeated));
    }
};

// Describes a function by its shared description, an optional procedure flag and an optional
// parameter list. The constructors build on each other, so each attribute is set in one place.
class CLumoFunctionProperty : public CLumoProperty {
public:
    CLumoFunctionProperty() = default;
    CLumoFunctionProperty(const CLumoFunctionProperty& other) : CLumoProperty() { *this = other; }
    explicit CLumoFunctionProperty(const char* name) { SetName(name); }
    CLumoFunctionProperty(const char* name, Lumo::DataType type, const char* enumName)
    {
        SetDescription(name, type, enumName);
    }
    CLumoFunctionProperty(const char* name, Lumo::DataType type, const char* enumName, bool procedure)
        : CLumoFunctionProperty(name, type, enumName)
    {
        SetProcedureFlag(procedure);
    }
    CLumoFunctionProperty(const char* name, Lumo::DataType type, const char* enumName, bool procedure,
                          const CLumoVariablePropertyList& parameters)
        : CLumoFunctionProperty(name, type, enumName, procedure)
    {
        SetParameterList(parameters);
    }

    void Check() const override {}
    // Copies the shared description only; the procedure flag and the parameters of this record
    // remain.
    CLumoFunctionProperty& operator=(const CLumoProperty& other) override
    {
        CLumoProperty::operator=(other);
        return *this;
    }
    virtual CLumoFunctionProperty& operator=(const CLumoFunctionProperty& other);
    virtual const bool* GetProcedureFlag() const { return procedure_.get(); }
    virtual void SetProcedureFlag(bool on) { procedure_ = std::make_unique<bool>(on); }
    virtual void DestroyProcedureFlag() { procedure_.reset(); }
    // Null means that no list was given, which differs from a list with no records. The pointer is
    // valid until the list is replaced or destroyed.
    virtual const CLumoVariablePropertyList* GetParameterList() const { return parameters_.get(); }
    virtual void SetParameterList(const CLumoVariablePropertyList& list)
    {
        // Owns a copy, so later changes to the caller's list have no effect here.
        parameters_ = std::make_unique<CLumoVariablePropertyList>(list);
    }
    virtual void DestroyParameterList() { parameters_.reset(); }

private:
    std::unique_ptr<bool> procedure_;
    std::unique_ptr<CLumoVariablePropertyList> parameters_;
};

class CLumoFunctionPropertyList : public CLumoPropertyList<CLumoFunctionProperty> {
public:
    void AddItem(const char* name, Lumo::DataType type, const char* enumName, bool procedure)
    {
        Add(CLumoFunctionProperty(name, type, enumName, procedure));
    }
    void AddItem(const char* name, Lumo::DataType type, const char* enumName, bool procedure,
                 const CLumoVariablePropertyList& parameters)
    {
        // The parameters are copied into the temporary record and again into the stored one, so
        // the caller keeps full ownership of its list.
        Add(CLumoFunctionProperty(name, type, enumName, procedure, parameters));
    }
};

// Describes a view type, normally by name and parameters; its assignments follow the same split as
// those of CLumoFunctionProperty.
class CLumoViewTypeProperty : public CLumoProperty {
public:
    CLumoViewTypeProperty() = default;
    CLumoViewTypeProperty(const CLumoViewTypeProperty& other) : CLumoProperty() { *this = other; }
    explicit CLumoViewTypeProperty(const char* name) { SetName(name); }
    CLumoViewTypeProperty(const char* name, Lumo::DataType type, const char* enumName)
    {
        SetDescription(name, type, enumName);
    }
    // Sets no data type and no enumeration name, so GetDataType returns null for such a record.
    CLumoViewTypeProperty(const char* name, const CLumoVariablePropertyList& parameters)
    {
        SetName(name);
        SetParameterList(parameters);
    }

    void Check() const override {}
    // Leaves the parameter list as it was, since a base record has none to offer.
    CLumoViewTypeProperty& operator=(const CLumoProperty& other) override
    {
        CLumoProperty::operator=(other);
        return *this;
    }
    virtual CLumoViewTypeProperty& operator=(const CLumoViewTypeProperty& other);
    virtual const CLumoVariablePropertyList* GetParameterList() const { return parameters_.get(); }
    virtual void SetParameterList(const CLumoVariablePropertyList& list)
    {
        parameters_ = std::make_unique<CLumoVariablePropertyList>(list);
    }
    virtual void DestroyParameterList() { parameters_.reset(); }

private:
    std::unique_ptr<CLumoVariablePropertyList> parameters_;
};

class CLumoViewTypePropertyList : public CLumoPropertyList<CLumoViewTypeProperty> {
public:
    // Records added this way carry no data type; AddTyped from the base sets one but takes no
    // parameters.
    void AddItem(const char* name, const CLumoVariablePropertyList& parameters)
    {
        Add(CLumoViewTypeProperty(name, parameters));
    }
};

namespace Lumo {
using Kalvex::CLumoFunctionProperty;
using Kalvex::CLumoFunctionPropertyList;
using Kalvex::CLumoProperty;
using Kalvex::CLumoPropertyList;
using Kalvex::CLumoVariableProperty;
using Kalvex::CLumoVariablePropertyList;
using Kalvex::CLumoViewTypeProperty;
using Kalvex::CLumoViewTypePropertyList;
} // namespace Lumo

} // namespace Kalvex
